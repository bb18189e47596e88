// make-bundle FOLDER [CONTACT-SHEETS]: writes the game's resource bundle into
// the folder, and the sprite sheets' contact sheets into the second folder.
#include "assets/bundle/Bundle.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-bundle FOLDER [CONTACT-SHEETS]\n");
        return 2;
    }
    std::string problem;
    if (!assets::makeBundle(argv[1], problem, argc == 3 ? argv[2] : "")) {
        std::fprintf(stderr, "make-bundle: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
