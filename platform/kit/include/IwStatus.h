#pragma once
// Status values of the modelling kit. Every kit operation that can fail answers a
// long status; IW_SUCCESS is the only success value.

typedef long IwStatus;
typedef unsigned long ULONG;

constexpr IwStatus IW_SUCCESS = 1000;
// The names the library's own algorithms give the success value and their own generic
// failure (the same value as IW_ERR_GENERIC), so that a kit status passed through and
// one of theirs read alike.
constexpr long kStatusSuccess = IW_SUCCESS;
constexpr long kStatusFailure = 1001;
// Generic failure of a kit operation (bad input, degenerate geometry, a kernel error).
constexpr IwStatus IW_ERR_GENERIC = 1001;
// An argument was out of range or null.
constexpr IwStatus IW_ERR_BAD_ARGUMENT = 1002;
// An iterative process did not reach a usable answer (for example a plane fit that
// stays degenerate).
constexpr IwStatus IW_ERR_NOT_CONVERGED = 1003;
// A linear system had no unique solution.
constexpr IwStatus IW_ERR_SINGULAR = 1010;
// Points that were expected to lie in a plane do not.
constexpr IwStatus IW_ERR_POINTS_SCATTERED = 1021;
// A loop of edges along which a B-rep is split does not separate it: one of its
// edges has no face on one of the two sides (IwFeatureExecutive).
constexpr IwStatus IW_ERR_LOOP_NOT_SEPARATING = 1040;
// A loop that a planar face must close does not lie in one plane.
constexpr IwStatus IW_ERR_LOOP_NOT_PLANAR = 1041;
// A side of a split cannot be closed as its rebuild type asks: the piece that the
// loops cut is no closed solid, or no closure of that type was found
// (IwFeatureExecutive).
constexpr IwStatus IW_ERR_SIDE_NOT_CLOSABLE = 1042;
// A body built by an operation fails Open CASCADE's validity check, or a side that
// should be closed is not (IwFeatureExecutive).
constexpr IwStatus IW_ERR_RESULT_INVALID = 1043;
// The base and feature bodies of a split are each sound but do not fit together
// with the input: their volumes do not add up to it, or they overlap where they
// must not (IwFeatureExecutive).
constexpr IwStatus IW_ERR_BODIES_DO_NOT_FIT = 1044;
// An Open CASCADE algorithm reported an error or raised an exception.
constexpr IwStatus IW_ERR_KERNEL_FAILURE = 1045;
// Memory could not be allocated.
constexpr IwStatus IW_ERR_OUT_OF_MEMORY = 1030;

// Answer of IwTA::Add and IwTA::SetSize when the array could not grow.
constexpr ULONG IW_TA_FAILURE = 99999999UL;
