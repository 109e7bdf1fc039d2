// The runner: `shmup run SCENE ...`, `shmup check SCENE`, `shmup list-types`.
#include <unistd.h>

#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return app::RunCommandLine(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
