// Registration of the twelve script classes of the reverse-engineering
// model; from then on native code makes their wrappers.
#pragma once

void registerReverseEngineeringModelClasses();
// The eight script classes of the layout model.
void registerReverseEngineeringLayoutClasses();
