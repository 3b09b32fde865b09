#pragma once
// How the feature executive closes one side of a B-rep split along a loop of its
// edges (IwFeatureExecutive). A 32-bit enumeration, so that arrays of it can be kept
// in kit arrays (IwTA<IwRebuildBrepType>).
enum IwRebuildBrepType : int {
    // The side stays open: a shell whose free boundary is the loop.
    IW_RB_NONE = 0,
    // Each opening is closed by a planar face bounded by its loop; fails when a loop
    // is not planar.
    IW_RB_PLANAR_CAP = 1,
    // Each opening is closed by extending the surface that surrounds it on the base
    // side across it (see IwFeatureExecutive).
    IW_RB_EXTEND_SURFACE = 2,
    // Each opening is closed by the faces that close the other side's opening,
    // reversed.
    IW_RB_FROM_OTHER_BREP = 3,
};
