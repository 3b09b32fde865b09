#include "IwTopology.h"

namespace {
bool ValidMarkType(IwMarkType type) { return type >= 0 && type < kIwMarkTypeCount; }
}  // namespace

IwContext& IwMarkTableOf(IwContext* context) {
    // Serves objects made without a context; the kit is used on one thread.
    static IwContext s_contextFreeMarks;
    return context != nullptr ? *context : s_contextFreeMarks;
}

void IwTopology::Mark(IwMarkType type) {
    if (ValidMarkType(type)) m_marks[type] = IwMarkTableOf(GetContext()).GetMarkGeneration(type);
}

void IwTopology::Unmark(IwMarkType type) {
    if (ValidMarkType(type)) m_marks[type] = 0;
}

bool IwTopology::IsMarked(IwMarkType type) const {
    return ValidMarkType(type) && m_marks[type] != 0 &&
           m_marks[type] == IwMarkTableOf(GetContext()).GetMarkGeneration(type);
}
