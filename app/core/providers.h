#pragma once

namespace korvo {

// Registers every provider name the client uses with the data layer: the finder families, the
// slip kinds' header and line providers (with the tables their changes go to) and the single
// names of the windows. Safe to call more than once; AppContext calls it when it is made.
void registerAppProviders();

}   // namespace korvo
