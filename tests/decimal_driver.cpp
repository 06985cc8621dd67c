// The decimal library on texts from standard input, one a line, for decimal_ref.py to check
// against Python's exact arithmetic. Each line gives one line of output, its fields split by
// single spaces (no rendering holds a space):
//   numerator denominator fewestdecimals jsonnumber decimaltext(0) ... decimaltext(10)
//   reportdecimal count
// or, when readdecimal refuses the text, "refused" and the count field alone. The count is
// what readcount makes of the same text, "-" when it refuses it.
#include "decimal.h"

#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        out.clear();
        mpq_class v;
        if (readdecimal(line, v)) {
            out += v.get_num().get_str() + ' ' + v.get_den().get_str() + ' ';
            out += std::to_string(fewestdecimals(v)) + ' ' + jsonnumber(v);
            for (int nd = 0; nd <= maxdecimals; ++nd)
                out += ' ' + decimaltext(v, nd);
            out += ' ' + reportdecimal(v);
        } else {
            out += "refused";
        }
        mpz_class n;
        out += ' ' + (readcount(line, n) ? n.get_str() : std::string("-")) + '\n';
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
