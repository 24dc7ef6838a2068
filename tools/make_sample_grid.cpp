// Writes a sample sweep into the folder given as its argument: the 1,200
// limit files of IS2_t5 ... IS13_t500 with smooth synthetic limits, three of
// them left out and one without a number, so that a run of limity on it shows
// its messages too, and two runs gone astray, far above and below the rest,
// so that its heat map shows how it marks them. Any earlier sample there is
// replaced.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The limit of (s, t): 2 minus a surface that rises with t and with s.
double sample_limit(int s, int t)
{
    const double rise = 1.0 - std::exp(-t / 120.0);
    return 2.0 - (0.4 + 0.12 * s) * rise - 0.05 * std::sin(s / 2.0) * std::cos(t / 80.0);
}

std::string decimal(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 8);
    return {text, result.ptr};
}

bool write_sample(const fs::path& folder)
{
    const std::set<std::pair<int, int>> missing = {{4, 100}, {9, 350}, {13, 500}};
    const std::pair<int, int> malformed = {7, 200};
    // Their limits, whose cell values are 8 and -7.
    const std::map<std::pair<int, int>, double> astray = {{{11, 150}, -6.0}, {{5, 420}, 9.0}};
    for (int s = 2; s <= 13; ++s) {
        for (int t = 5; t <= 500; t += 5) {
            const fs::path pair = folder / ("IS" + std::to_string(s) + "_t" + std::to_string(t));
            fs::remove_all(pair);
            if (missing.count({s, t}) != 0)
                continue;
            fs::create_directories(pair);
            std::ofstream file(pair / "limit.txt");
            file << "IS = " << s << "\nt = " << t << "\nlimit = ";
            if (std::pair{s, t} == malformed)
                file << "n/a\n";
            else if (const auto gone = astray.find({s, t}); gone != astray.end())
                file << decimal(gone->second) << "\n";
            else
                file << decimal(sample_limit(s, t)) << "\n";
            if (!file.flush())
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_grid FOLDER\n");
        return 2;
    }
    if (!write_sample(argv[1])) {
        std::fprintf(stderr, "make_sample_grid: cannot write the sample into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
