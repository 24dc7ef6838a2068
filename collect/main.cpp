// limity: gathers the limit of every IS<s>_t<t>/limit.txt of the working
// directory into the table limity.dat. Takes no arguments. Exits with 1 when
// the table could not be written, a console message was lost or no limit
// file gave a value (a folder that holds no sweep), 0 otherwise;
// a run stopped by a signal ends by that signal, once the table is whole if
// it was already being written.

#include "collect/collect.hpp"
#include "collect/console.hpp"
#include "collect/interruption.hpp"
#include "collect/limit_grid.hpp"
#include "output/limit_table.hpp"

#include <cstdlib>

int main()
{
    keep_running_when_writes_fail();
    buffer_messages();
    limit_grid grid{};
    // A run that gathered nothing, such as one started in the wrong folder,
    // still writes its table of zeros, but reports no success.
    const bool gathered = collect_limits(grid) > 0;
    // Every message of the sweep is out, or known lost, before the table is
    // opened: with standard output closed the table may get its descriptor,
    // and a message flushed later would land in the table.
    const bool sweep_messages_delivered = messages_delivered();
    // A table cut short by a signal would read like a result.
    hold_interruptions();
    const table_outcome table = write_limit_table(grid);
    const bool all_delivered = messages_delivered() && sweep_messages_delivered;
    // Where standard output failed, the table's fate is told on standard
    // error as well: the user must learn that there is no table.
    if (!all_delivered)
        report_lost_messages(table_message(table));
    end_if_interrupted();
    return table == table_outcome::written && all_delivered && gathered ? EXIT_SUCCESS : EXIT_FAILURE;
}
