#pragma once

#include "app/korvoproc.h"

namespace korvo {

// What the whole client shares while it runs: the sign-in state and the hand-over values. One
// instance lives as long as the program; windows take it by reference and read and write these
// values directly.
class AppContext
{
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    SignInState signIn;
    HandOver handOver;
};

} // namespace korvo
