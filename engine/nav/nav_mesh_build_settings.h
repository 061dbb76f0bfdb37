#pragma once
// What the navigation bake is told about the agents that will walk the mesh.

#include "engine/core/type_of.h"

namespace lantern {

/// Settings of a navigation bake. Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    LANTERN_STRUCT(NavMeshBuildSettings, void)
    float agentRadius = 0.5f;     ///< Walls are kept this far from the mesh edge.
    float agentHeight = 2.0f;     ///< Least headroom over walkable ground.
    float agentClimb = 0.4f;      ///< Highest ledge that counts as a step.
    float agentSlope = 45.0f;     ///< Steepest walkable slope.
    float cellSize = 0.0f;        ///< Horizontal sample size; 0 = half the agent radius.
    float cellHeight = 0.0f;      ///< Vertical sample size; 0 = half the cell size, at most 5 cm.
    float minRegionArea = 1.0f;   ///< Islands smaller than this (m²) are dropped.
    float maxEdgeLength = 12.0f;  ///< Longest mesh border edge.
    float maxSimplificationError = 1.3f;  ///< How far (in cells) a border may stray from the walls.
};

}  // namespace lantern
