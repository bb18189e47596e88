// make-bundle FOLDER: writes the game's resource bundle into the folder.
#include "assets/bundle/Bundle.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-bundle FOLDER\n");
        return 2;
    }
    std::string problem;
    if (!assets::makeBundle(argv[1], problem)) {
        std::fprintf(stderr, "make-bundle: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
