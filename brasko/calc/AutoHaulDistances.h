// Haul distances, detour routes and class weights of the automatic haul.
//
// Every source-sink cell gets the plan distance between its two nodes. When
// the straight line between them crosses an obstacle line, the haul goes
// source -> first detour point -> the network's path -> last detour point ->
// sink, by the shortest such route whose two legs cross no obstacle line.
// The solver then minimises the distance weighted by the distance class
// (運搬距離) and the gradient class (勾配) of the haul; the records keep the
// plain distance.
#pragma once

#include "brasko/calc/AutoHaulData.h"
#include "brasko/model/Conditions.h"

namespace brasko {

struct Project;

// Fills HaulCosts with each cell's distance in metres and HaulRouteFirst /
// HaulRouteLast with its first and last detour slot (-1 for both on a
// straight haul). A cell with the virtual node, or without any route around
// the obstacles, gets kNoRouteDistance and -1, -1.
//
// Legs run from a node to a detour point in use whose coordinates are
// rounded as coordinates; a leg that crosses an obstacle line is blocked.
// Among routes of equal length the one found first wins (lowest first
// slot, then lowest last slot). Only pairs of detour points whose network
// path fits a haul record's route are used. Shows
// "ブロック間の運搬距離を設定しています". Returns 0.
int SetHaulDistances(const Project& p, AutoHaulProblem& problem);

// Multiplies each cost c with 1e-7 <= c <= 9000000 (a real, non-zero
// distance) by the weight of its distance class, looked up with c rounded
// as a distance, and the weight of its gradient class, looked up with the
// haul's slope computed as for its record. Cells without route, virtual
// cells and cells at zero distance keep their value. Shows
// "ブロック間の運搬距離を補正しています". Returns 0.
int CorrectHaulDistances(const Project& p, const HaulTableCopies& copies, AutoHaulProblem& problem);

// The weight of the first row, in table order, with From <= value < To;
// 1.0 when no row matches.
double ClassWeight(const ClassTable& table, double value);

// The height of a haul end, as the record's slope uses it: a block's cut
// centroid Zc (source) or fill centroid Zb (sink) as held in the copies, a
// carry or accumulation block's Z rounded as a coordinate, 0 for the
// virtual node or a slot not in the copies.
double HaulSourceHeight(const Project& p, const HaulTableCopies& copies, const HaulNode& node);
double HaulSinkHeight(const Project& p, const HaulTableCopies& copies, const HaulNode& node);

// The slope of a haul of plan length d climbing dz (sink minus source),
// rounded as a slope: 0 when d < 1e-7; with GradientUnit 1 the angle
// atan2(dz, d) in degrees (0 when both are below 1e-6 in magnitude),
// otherwise the percentage dz x 100 / d.
double HaulSlope(const Project& p, double d, double dz);

}  // namespace brasko
