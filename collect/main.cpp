// limity: gathers the limit of every IS<s>_t<t>/limit.txt of the working
// directory into the table limity.dat. Takes no arguments; exits with 1 only
// when the table could not be written.

#include "collect/collect.hpp"
#include "collect/limit_grid.hpp"
#include "output/limit_table.hpp"

#include <cstdlib>

int main()
{
    limit_grid grid{};
    collect_limits(grid);
    return write_limit_table(grid) ? EXIT_SUCCESS : EXIT_FAILURE;
}
