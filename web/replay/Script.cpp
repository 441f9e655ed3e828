/*
 * Turns script text into actions, one flat JSON object a line, with a small strict parser.
 * ParseScript cuts the lines and hands each to a Reader, which moves one index forward through it
 * and throws at the first thing it does not accept. Values end up as strings in the action's map,
 * so a quoted "true" and a bare true look the same afterwards.
 */
#include "Script.h"

#include <stdexcept>

#include "util/JsonText.h"

namespace replay {
namespace {

class Reader {
 public:
  // Keeps a reference to the line, so the string must outlive the Reader.
  Reader(const std::string& text, int line) : s_(text), line_(line) {}

  Action Object() {
    Action a;
    a.line = line_;
    Skip();
    Expect('{');
    Skip();
    if (Peek() == '}') {
      ++i_;
    } else {
      for (;;) {
        Skip();
        std::string name = String();
        Skip();
        Expect(':');
        Skip();
        std::string value;
        if (Peek() == '"') {
          value = String();
        } else if (s_.compare(i_, 4, "true") == 0) {
          value = "true";
          i_ += 4;
        } else if (s_.compare(i_, 5, "false") == 0) {
          value = "false";
          i_ += 5;
        } else {
          Fail("a string, true or false");
        }
        // emplace does not overwrite; it reports false for a name already present, and the line is
        // rejected.
        if (!a.fields.emplace(name, value).second) Fail("no repeated name");
        Skip();
        // After a comma the loop needs another name, so a trailing comma before the brace fails.
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect('}');
        break;
      }
    }
    Skip();
    if (i_ != s_.size()) Fail("the end of the line");
    return a;
  }

 private:
  // Gives '\0' at the end of the line, so callers can test the next character without checking the
  // length.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void Skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "'");
    ++i_;
  }
  [[noreturn]] void Fail(const std::string& expected) const {
    throw std::runtime_error("line " + std::to_string(line_) + ": expected " + expected +
                             " at column " + std::to_string(i_ + 1));
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) Fail("'\"'");
      const char c = s_[i_++];
      if (c == '"') return out;
      // Other bytes are copied unchanged, so UTF-8 text passes through as it is.
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the end of the line gives '\0' here, which matches no case and fails as a
      // bad escape.
      const char e = Peek();
      ++i_;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 't':
          out += '\t';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 'u': {
          unsigned code = 0;
          for (int k = 0; k < 4; ++k) {
            const int h = Hex(Peek());
            if (h < 0) Fail("four hex digits");
            code = code * 16 + static_cast<unsigned>(h);
            ++i_;
          }
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          Fail("an escape");
      }
    }
  }

  const std::string& s_;
  int line_;
  size_t i_ = 0;
};

}  // namespace

const std::string& Action::Get(const std::string& name) const {
  auto it = fields.find(name);
  if (it == fields.end())
    throw std::runtime_error("line " + std::to_string(line) + ": no \"" + name + "\"");
  return it->second;
}

std::vector<Action> ParseScript(const std::string& text) {
  std::vector<Action> actions;
  size_t start = 0;
  int line = 0;
  // An empty last row is still visited and skipped as blank; start then passes the size and the
  // loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(start, end - start);
    // Counted before blank lines and comments are skipped, so error messages give the line's place
    // in the whole script.
    ++line;
    start = end + 1;
    const size_t first = row.find_first_not_of(" \t\r");
    if (first == std::string::npos || row[first] == '#') continue;
    actions.push_back(Reader(row, line).Object());
  }
  return actions;
}

std::string JsonString(const std::string& text) {
  std::string out;
  util::AppendJsonString(out, text);
  return out;
}

}  // namespace replay
