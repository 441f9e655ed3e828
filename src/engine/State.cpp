/*
 * Holds the shared record; a reset assigns over it, so references stay valid.
 */
#include "engine/State.h"

namespace engine {

CalculatorState State;

void ResetState() {
  State = CalculatorState{};
}

}  // namespace engine
