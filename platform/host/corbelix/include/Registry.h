#pragma once
#include <vector>

#include "ServiceFunctionRecord.h"

namespace Orvant {

// One registration as the platform's default registry keeps it.
struct RegisteredFunction {
    const ServiceFunctionRecord* record;
    ServiceDispatcher dispatcher;
};

// The registry of script functions. A plug-in hands it each record with the
// dispatcher that runs it. The platform's own registry (this class, used as it is)
// appends every registration to one process-wide table, in order, keeping repeats;
// the script runner reads it with DefaultRegistrations. A derived registry may
// override RegisterFunction to keep registrations elsewhere.
//
// A registration points into the plug-in's static data and is valid while the
// plug-in stays loaded.
class Registry {
  public:
    Registry() noexcept = default;
    virtual ~Registry();

    virtual void RegisterFunction(const ServiceFunctionRecord* record, ServiceDispatcher dispatcher) const;

    // A copy of the process-wide table of the default registry, in registration
    // order (oldest first). The table is shared by the host and every plug-in.
    static std::vector<RegisteredFunction> DefaultRegistrations();
};

}  // namespace Orvant
