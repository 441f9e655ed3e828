// brevanto-size: Brevanto's valve sizing on the command line (see sizecli/Cli.h).
#include <iostream>
#include <string_view>
#include <vector>

#include "sizecli/Cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return sizecli::Run(args, std::cin, std::cout, std::cerr);
}
