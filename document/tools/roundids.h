#pragma once
// Prompts and rubber-band kinds of the arc and circle tools. The prompts they share with the
// line tools (296 "Locate start point", 297 "Locate end point", 301 and 302 the contact points, 305 "Locate point") are named in
// lineids.h; the rubber-band kinds are in roundrubber.h.
#include "document/core/docids.h"
#include "document/core/roundrubber.h"
#include "document/tools/lineids.h"

enum RoundPrompt : int {
    kPromptLocateCentre = 290,            // "Locate centre"
    kPromptLocatePointOnCircle = 291,     // "Locate point on circle"
    kPromptLocateFirstPoint = 298,        // "Locate first point"
    kPromptLocateSecondPoint = 299,       // "Locate second point"
    kPromptLocateThirdPoint = 300,        // "Locate third point"
    kPromptLocateThirdContact = 303,      // "Locate contact point on third object (approx.)"
    kPromptLocateCentreApprox = 304,      // "Locate centre (approx.)"
    kPromptLocateObject = 310,            // "Locate object"
    kPromptLocateOpposite = 311,          // "Locate diametrically opposite point"
    kPromptLocateFirstLine = 312,         // "Locate first line"
    kPromptLocateSecondLine = 313,        // "Locate second line"
    kPromptLocateFirstObject = 317,       // "Locate first object"
    kPromptLocateSecondObject = 318,      // "Locate second object"
    kPromptLocateArcOrCircle = 368,       // "Locate arc or circle"
    kPromptSetIncludedAngle = 464,        // "Set included angle"
};
