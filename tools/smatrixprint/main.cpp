// Prints the computed elements of an S-matrix file as magnitude and phase,
// one frequency a block: what `make demo` shows of a kernel run.
#include "umxsmatrixfile.h"

#include <cmath>
#include <cstdio>

// Exit codes tell a script how far it got: 1 for wrong arguments, 2 for a file that could not be
// read or is marked incomplete, 0 for a complete one.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.s\n", argv[0]);
        return 1;
    }
    SmtFileData data;
    const int result = ReadSMatrixFile(argv[1], data);
    if (result != 0) {
        std::fprintf(stderr, "%s: not a readable S-matrix file (code %d)\n", argv[1], result);
        return 2;
    }
    // The smaller of the two counts bounds the loop, so frequencies without a stored matrix are
    // not indexed.
    for (int k = 0; k < data.FrequencyCount() && k < static_cast<int>(data.matrices.size()); ++k) {
        const int m = data.layouts[k].Dimension();
        std::printf("f = %.6g GHz\n", data.frequencies.dFreq[k] * 1e-9);
        for (int row = 0; row < m; ++row) {
            for (int column = 0; column < m; ++column) {
                // Matrices are flat and row by row: with m = 2, row 1 and column 0 give index 2,
                // printed as S21.
                const SmtComplex &s = data.matrices[k][static_cast<size_t>(row) * m + column];
                if (s.re == kSmtNotComputed || s.im == kSmtNotComputed)
                    std::printf("  S%d%d   not computed\n", row + 1, column + 1);
                else
                    std::printf("  S%d%d  |S| = %.6f  phase = %8.3f deg\n", row + 1, column + 1,
                                std::hypot(s.re, s.im), std::atan2(s.im, s.re) * 180.0 / 3.141592653589793);
            }
        }
    }
    // An incomplete file still has its matrices printed before the failing code is returned.
    return data.bComplete ? 0 : 2;
}
