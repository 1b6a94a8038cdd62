// The desktop program: its services, then the game's one start-up sequence.
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "entry/desktop/DesktopServices.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return boot::Main(args, entry::DesktopServices(argc > 0 ? argv[0] : ""));
}
