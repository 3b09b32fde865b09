#pragma once

class IwEdge;
class IwFace;

// The crossing rule of DetectHole's flood fill (a FaceCrossingPredicate): answers 0,
// keeping the fill out of `neighbour`, only when `edge` is manifold, `current` uses
// it on its outer loop and `neighbour` uses it on an inner loop: `neighbour` is then
// a surrounding face with the opening of the hole cut into it. Every other step
// answers 1 (also across seams and non-manifold edges, and when a face has no use of
// the edge). Stateless.
int CanCrossEdge(IwFace* current, IwEdge* edge, IwFace* neighbour);
