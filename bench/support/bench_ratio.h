#pragma once

// Each benchmark program compares its subject with a baseline measured in the
// same run and prints the ratio as its last line: "ratio <value>".

#include <functional>
#include <map>
#include <string>

namespace tandivo::bench {

// Real time per iteration (nanoseconds) of every benchmark run, by name.
using Times = std::map<std::string, double>;

// Runs the registered benchmarks with the console report, then prints
// "ratio " and what `ratio` computes from the times. Returns the exit code.
int runAndPrintRatio(int argc, char **argv, const std::function<double(const Times &)> &ratio);

// The common case: time of `subject` over time of `baseline`.
int runAndPrintRatio(int argc, char **argv, const std::string &subject, const std::string &baseline);

} // namespace tandivo::bench
