// The choosing functions on lines of standard input, for choose_ref.py to compare with
// Python's fractions module. One line in, one line out:
//   L f n        limitboth(f, 0, n): "best below above"
//   S f t maxq   simplest(f, t, maxq, r): r, or "none" when it returns false
//   N p/q        nearest(p/q) as C's %a writes it
// f is a double in C99 hex (Python's float.hex), taken as its exact fractional part, or a
// fraction p/q used as it is; t is a double in hex, taken exactly; n and maxq are decimal.
#include "choose.h"
#include "rational.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

static mpq_class fraction(const std::string &s);

// The widest %a of a double, "-0x1.fffffffffffffp-1022": 24 characters, and a NUL.
constexpr int hexcap = 25;

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string op, a, b, c;
        in >> op >> a >> b >> c;
        if (op == "L") {
            bounded r = limitboth(fraction(a), 0, mpz_class(b));
            std::cout << r.best << ' ' << r.below << ' ' << r.above << '\n';
        } else if (op == "S") {
            mpq_class r;
            if (simplest(fraction(a), exact(std::strtod(b.c_str(), nullptr)), mpz_class(c), r))
                std::cout << r << '\n';
            else
                std::cout << "none\n";
        } else if (op == "N") {
            mpq_class v(a);
            v.canonicalize();
            std::array<char, hexcap> out;
            int n = std::snprintf(out.data(), out.size(), "%a", nearest(v));
            std::cout << (n > 0 && n < hexcap ? out.data() : "cut") << '\n';
        } else {
            std::cout << "? " << line << '\n';  // lets the script name the line it sent
        }
    }
    return std::cout.good() ? 0 : 1;
}

// A fraction "p/q" as it is, or a double's exact fractional part, in [0, 1).
static mpq_class fraction(const std::string &s)
{
    if (s.find('/') != std::string::npos) {
        mpq_class v(s);
        v.canonicalize();
        return v;
    }
    mpq_class x = exact(std::strtod(s.c_str(), nullptr));
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    return x - whole;
}
