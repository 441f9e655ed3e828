// The program for the web page (embind): web::Page as the JavaScript class "Page".
#include <emscripten/bind.h>

#include "WebPage.h"

// Registers the C++ page object with embind, so that a script builds it from a JavaScript value
// and a string and then calls its methods on that object. The object lives on the C++ heap, and
// the script frees it with delete().
EMSCRIPTEN_BINDINGS(brevanto_page) {
  emscripten::class_<web::Page>("Page")
      .constructor<emscripten::val, std::string>()
      .function("setDecimalKey", &web::Page::SetDecimalKey)
      .function("describe", &web::Page::Describe)
      .function("state", &web::Page::State)
      .function("richText", &web::Page::RichText)
      .function("tabChain", &web::Page::TabChain)
      .function("handleOf", &web::Page::HandleOf)
      .function("typeChar", &web::Page::TypeChar)
      .function("userEdit", &web::Page::UserEdit)
      .function("select", &web::Page::Select)
      .function("click", &web::Page::Click)
      .function("focus", &web::Page::Focus)
      .function("formKey", &web::Page::FormKey)
      .function("closeForm", &web::Page::CloseForm)
      .function("openLink", &web::Page::OpenLink)
      .function("saveSettings", &web::Page::SaveSettings)
      .function("shutdown", &web::Page::Shutdown);
  // A free function, so the script calls it on the module without building a Page.
  emscripten::function("linkUrl", &web::LinkUrl);
}
