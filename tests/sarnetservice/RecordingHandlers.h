#pragma once
// Stand-in handlers for the dispatcher tests: linked in place of the library's own
// handler files, they record what the real dispatcher handed them.
#include <string>
#include <vector>

namespace recording {

struct HandlerCall {
    std::string handler;                // which handler ran
    std::vector<std::string> received;  // its parameters after the result holder, in order
};

// The last call since Reset; handler is empty when no handler ran.
HandlerCall& LastCall();
void Reset();
// When set, a handler throws a service exception after recording its call.
void SetHandlersThrow(bool handlersThrow);

}  // namespace recording
