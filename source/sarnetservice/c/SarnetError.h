#pragma once
#include "OVServiceException.h"
#include "SarnetConstants.h"
#include "Translate.h"

// Raises a script error from the service: a new OVServiceException with the
// translated `message`, the service's source file name and the current line, thrown
// as a pointer (the catcher deletes it).
#define SARNET_FAIL(message) \
    throw new ::Orvant::OVServiceException(::Orvant::_Tr(message), ::Orvant::kSarnetSourceFile, __LINE__)
