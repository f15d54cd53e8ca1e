// The activity grammar of a state's lines: 'do/ name' in the "UML" look,
// 'do: name' in any other, always stored with ":" and shown again with "/"
// in the "UML" look.
#pragma once

#include "diagram/QualSpec.h"
#include "foundation/String.h"

class FIComponent;

class ActivityParser {
public:
    virtual ~ActivityParser() = default;

    // The component whose first label takes the line of the named activity.
    virtual FIComponent* activityComponent(const String& name) = 0;
    virtual QualSpec activityQualifier() = 0;

    // 0 with the position past the line read (stored with build), -1 when
    // the text there is no activity line.
    int parse(const String& text, unsigned& position, int build);
    static void composeText(String& output, FIComponent* source);
};
