/*
 * Builds the grid of input files a run reads, together with the output and table expected of it,
 * so that a test can compare both as text. The grid has 12 values of s and 100 of t. Messages run
 * through t within each s, while the table has a row for each t and a column for each s.
 */
#include "sweep.hpp"

#include "test_support.hpp"

std::string cannot_open(int s, int t)
{
    return "Pliku " + grid_file(s, t) + "nie mozna otworzyc \n";
}

std::string no_number(int s, int t)
{
    return "W pliku " + grid_file(s, t) + " brak liczby \n";
}

std::string all_missing()
{
    std::string messages;
    for (int s = 2; s <= 13; ++s)
        for (int t = 5; t <= 500; t += 5)
            messages += cannot_open(s, t);
    return messages;
}

std::string zero_table()
{
    std::string table;
    for (int row = 0; row < 100; ++row)
        table += "0 0 0 0 0 0 0 0 0 0 0 0 \n";
    return table;
}

special_cells assorted_specials()
{
    // A cell without text gets no file; `true` marks a file that opens but yields no number, and
    // both leave 0 in the table. Other fields are 2 less the number, to six significant digits: 2
    // - (-999998) = 1000000 gives 1e+06.
    return {
        {{2, 5}, {std::nullopt, "0"}},
        {{7, 250}, {std::nullopt, "0"}},
        {{13, 500}, {std::nullopt, "0"}},
        {{3, 10}, {"run\nparameters\nlimit = abc\n", "0", true}},
        {{12, 495}, {"only\ntwo lines\n", "0", true}},
        {{9, 5}, {"a = 1\nb = 2\nno equals sign\n", "0", true}},
        {{4, 100}, {"a\nb\nx=0.25", "1.75"}},
        {{5, 5}, {"a\nb\nlimit = 1e-3\n", "1.999"}},
        {{6, 20}, {"a\r\nb\r\nlimit = 1.5\r\n", "0.5"}},
        {{8, 40}, {"a\nb\nlimit =\n0.5 V", "1.5"}},
        {{2, 500}, {"a\nb\nlimit = -999998\n", "1e+06"}},
        {{13, 5}, {"a\nb\nlimit = 2.00001\n", "-1e-05"}},
    };
}

expected_run write_full_grid(const special_cells& specials)
{
    expected_run expected;
    for (int s = 2; s <= 13; ++s) {
        for (int t = 5; t <= 500; t += 5) {
            // An ordinary cell's limit is chosen so that its field names the cell: s = 2, t = 5
            // writes -2003, and 2 - (-2003) = 2005.
            const auto special = specials.find({s, t});
            if (special == specials.end())
                write_grid_file(s, t,
                                "IS " + std::to_string(s) + "\nt " + std::to_string(t) +
                                    "\nlimit = " + std::to_string(2 - (1000 * s + t)) + "\n");
            else if (!special->second.file)
                expected.output += cannot_open(s, t);
            else {
                write_grid_file(s, t, *special->second.file);
                if (special->second.no_number)
                    expected.output += no_number(s, t);
            }
        }
    }
    // A second pass, since the table's order is not that of the messages.
    for (int t = 5; t <= 500; t += 5) {
        for (int s = 2; s <= 13; ++s) {
            const auto special = specials.find({s, t});
            expected.table +=
                special == specials.end() ? std::to_string(1000 * s + t) : special->second.field;
            expected.table += ' ';
        }
        expected.table += '\n';
    }
    return expected;
}
