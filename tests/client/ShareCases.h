#pragma once
// The shares of the quantity 1 by the number of lines, for the combination's own tests and the
// screen's: 1/n with three decimals, the rounding remainder on the first line inserted.

#include <gtest/gtest.h>

#include <string>

struct ShareCase {
    int lines;
    const char* first;  // share of the first line inserted
    const char* other;  // share of every other line
};

inline auto ShareCases() {
    return ::testing::Values(ShareCase{1, "1.000", ""}, ShareCase{2, "0.500", "0.500"}, ShareCase{3, "0.334", "0.333"},
                             ShareCase{4, "0.250", "0.250"}, ShareCase{5, "0.200", "0.200"},
                             ShareCase{6, "0.165", "0.167"}, ShareCase{7, "0.142", "0.143"},
                             ShareCase{8, "0.125", "0.125"}, ShareCase{9, "0.112", "0.111"},
                             ShareCase{12, "0.087", "0.083"}, ShareCase{16, "0.055", "0.063"},
                             ShareCase{1000, "0.001", "0.001"}, ShareCase{1001, "0.000", "0.001"});
}

inline std::string ShareCaseName(const ::testing::TestParamInfo<ShareCase>& info) {
    return std::to_string(info.param.lines) + "Lines";
}
