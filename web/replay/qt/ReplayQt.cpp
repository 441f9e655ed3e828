// brevanto-replay-qt SCRIPT: the same action script as brevanto-replay, played on the desktop's
// own widgets (the whole program, offscreen) with Qt's test events: clicks, key presses, the
// clipboard. It writes the same lines, read from the widgets: what the desktop shows. The test
// ReplayAgainstQt.<script> holds the native driver to it. A script's language is set as the
// desktop's (exit 77, skipped, where the machine lacks that locale). The text and the read-only
// state are the widgets'; the colours are the model's, which the page shows as they are (the
// desktop draws the caution's red a little darker, for contrast).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "Script.h"
#include "fakes/Fakes.h"
#include "support/ProgramRun.h"
#include "web/CssColor.h"

namespace {

class QtReplay : public ProgramRun {
 public:
  // The program saves into store_ as it ends, so it ends first (store_ goes before the base).
  ~QtReplay() { program.reset(); }

  void Open() {
    Start(store_);
    if (!Active()) throw std::runtime_error("the window does not become active");
    dialogs.onShow = [this](const platform::RecordingDialogs::Shown& s) {
      alerts_.push_back(s.text);
    };
  }

  void Dump(int step) {
    for (platform::EntryField* f : Frm().All()) {
      QLineEdit* box = Box(*f);
      std::cout << "{\"step\":" << step << ",\"box\":" << replay::JsonString(f->Name())
                << ",\"text\":" << replay::JsonString(box->text().toStdString())
                << ",\"readOnly\":" << (box->isReadOnly() ? "true" : "false")
                << ",\"background\":" << replay::JsonString(web::CssColor(f->Background()))
                << ",\"color\":" << replay::JsonString(web::CssColor(f->FontColor())) << "}\n";
    }
    for (const std::string& a : alerts_)
      std::cout << "{\"step\":" << step << ",\"alert\":" << replay::JsonString(a) << "}\n";
    alerts_.clear();
  }

  void Do(const replay::Action& a) {
    if (a.Has("reload")) return Open();
    if (a.Has("type") || a.Has("focus")) {
      QLineEdit* box = Box(QString::fromStdString(a.Has("type") ? a.Get("type") : a.Get("focus")));
      QTest::mouseClick(box, Qt::LeftButton);
      QTest::keyClick(box, Qt::Key_End);
      if (a.Has("keys")) QTest::keyClicks(Focus(), QString::fromStdString(a.Get("keys")));
      return;
    }
    if (a.Has("keys")) return QTest::keyClicks(Focus(), QString::fromStdString(a.Get("keys")));
    if (a.Has("paste")) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(a.Get("paste")));
      return QTest::keyClick(Focus(), Qt::Key_V, Qt::ControlModifier);
    }
    if (a.Has("click")) {
      const std::string& name = a.Get("click");
      for (const platform::RadioButton* rb : {&Frm().rbFlow, &Frm().rbCV, &Frm().rbPd}) {
        if (rb->Name() == name) return ClickRadio(*rb);
      }
      for (const platform::Button* b : {&Frm().btnCalc, &Frm().btnClear}) {
        if (b->Name() == name) return QTest::mouseClick(Widget(*b), Qt::LeftButton);
      }
      throw std::runtime_error("no button " + name);
    }
    if (a.Has("key")) {
      static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
          {"Tab", {Qt::Key_Tab, {}}},
          {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
          {"Enter", {Qt::Key_Return, {}}},
          {"Backspace", {Qt::Key_Backspace, {}}},
          {"Delete", {Qt::Key_Delete, {}}},
          {"Home", {Qt::Key_Home, {}}},
          {"End", {Qt::Key_End, {}}},
          {"ArrowLeft", {Qt::Key_Left, {}}},
          {"ArrowRight", {Qt::Key_Right, {}}},
          {"Shift+Home", {Qt::Key_Home, Qt::ShiftModifier}},
          {"Shift+End", {Qt::Key_End, Qt::ShiftModifier}},
          {"Shift+ArrowLeft", {Qt::Key_Left, Qt::ShiftModifier}},
          {"Shift+ArrowRight", {Qt::Key_Right, Qt::ShiftModifier}},
          {"Control+a", {Qt::Key_A, Qt::ControlModifier}},
          {"Control+z", {Qt::Key_Z, Qt::ControlModifier}},
      };
      auto it = keys.find(a.Get("key"));
      if (it == keys.end()) throw std::runtime_error("unknown key " + a.Get("key"));
      return QTest::keyClick(Focus(), it->second.first, it->second.second);
    }
    throw std::runtime_error("line " + std::to_string(a.line) + ": no action");
  }

 private:
  QWidget* Focus() {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w : &Main();
  }

  platform::MemoryRegistryFactory store_;
  std::vector<std::string> alerts_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brevanto-replay-qt SCRIPT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<replay::Action> script;
  try {
    script = replay::ParseScript(text.str());
  } catch (const std::exception& e) {
    std::cerr << "brevanto-replay-qt: " << e.what() << "\n";
    return 1;
  }
  // The script's language is the desktop's: "de-DE" runs under de_DE.UTF-8.
  if (!script.empty() && script[0].Has("locale")) {
    std::string name = script[0].Get("locale");
    std::replace(name.begin(), name.end(), '-', '_');
    name += ".UTF-8";
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) {
      std::cout << "SKIPPED: no locale " << name << " on this machine\n";
      return 77;
    }
    setenv("LC_ALL", name.c_str(), 1);
    script.erase(script.begin());
  }
  QApplication qapp(argc, argv);
  app::PrepareDesktop();
  try {
    QtReplay run;
    run.Open();
    run.Dump(0);
    int step = 0;
    for (const replay::Action& a : script) {
      if (a.Has("expect")) continue;
      run.Do(a);
      run.Dump(++step);
    }
  } catch (const std::exception& e) {
    std::cerr << "brevanto-replay-qt: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
