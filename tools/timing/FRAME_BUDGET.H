// The frame budget's reading of a case's runs (scene_timing --budget): a run that did not
// measure (it drew no frames, or not at the size asked for) is tried again, and when it never
// measures it is reported, never counted as a figure; the medians come from the runs that did.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace frame_budget {

// The tries a run gets before it is reported as not measured.
constexpr int TRIES = 3;

// One try of a case, as its process ended.
struct run {
    bool measured = false;        // it printed its figures, drawn at the size asked for
    int status = 0;               // its exit status: not 0 when our code allocated in a steady frame
    std::vector<double> figures;  // what it measured, a value a column of the table
};

// Whether a try that ended so is made again, `tries` having been made for this run.
inline bool try_again(const run &r, int tries) { return !r.measured && tries < TRIES; }

// The middle of the values; the mean of the two middle ones for an even count.
inline double median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

struct verdict {
    int measured = 0;    // runs whose figures count
    int unmeasured = 0;  // runs that never measured in their tries: reported, no figure
    int failed = 0;      // measured runs that ended with a status (our code allocated)
    std::vector<double> median, most;  // each column over the measured runs; empty when none measured
    bool passes() const { return unmeasured == 0 && failed == 0; }
};

// A case's runs, each the last of its tries.
inline verdict judge(const std::vector<run> &runs)
{
    verdict v;
    std::vector<std::vector<double>> columns;
    for (const run &r : runs) {
        if (!r.measured) {
            ++v.unmeasured;
            continue;
        }
        ++v.measured;
        if (r.status != 0) ++v.failed;
        if (columns.size() < r.figures.size()) columns.resize(r.figures.size());
        for (std::size_t k = 0; k < r.figures.size(); ++k) columns[k].push_back(r.figures[k]);
    }
    for (const std::vector<double> &c : columns) {
        v.median.push_back(median(c));
        v.most.push_back(c.empty() ? 0.0 : *std::max_element(c.begin(), c.end()));
    }
    return v;
}

}  // namespace frame_budget
