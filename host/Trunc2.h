#pragma once
// Trunc2: money values cut to cents.

#pragma GCC visibility push(default)

// The value truncated (towards zero) to two decimals, immune to binary representation: 10.02
// stays 10.02, 3.339 gives 3.33.
double Trunc2(double value);

#pragma GCC visibility pop
