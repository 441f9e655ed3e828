// brevanto-replay SCRIPT: replays an action script through the main window's model and writes
// every edit box's state (and every dialog) after each action, one JSON object a line.
// brevanto-replay --names: each box's accessible name, the name a screen reader gives it.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brevanto-replay SCRIPT | --names\n";
    return 2;
  }
  if (std::string(argv[1]) == "--names") {
    replay::WriteAccessibleNames(std::cout);
    return 0;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "brevanto-replay: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    replay::Driver driver(std::cout);
    driver.Run(replay::ParseScript(text.str()));
    for (const std::string& failure : driver.Failures())
      std::cerr << argv[1] << ": " << failure << "\n";
    if (!driver.Failures().empty()) return 1;
  } catch (const std::exception& e) {
    std::cerr << "brevanto-replay: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
