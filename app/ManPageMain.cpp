// furrow_manpage FILE DATE: writes the manual page of furrow, from the same option table as
// its --help, so the two never drift apart.

#include <cstdio>
#include <fstream>

#include "app/Options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: furrow_manpage FILE YYYY-MM-DD\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << furrow::ManPage(argv[2]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "furrow_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
