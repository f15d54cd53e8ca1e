// `REGrGenConn`, the connection of a rake to one subclass box.
#pragma once

#include <ostream>

#include "reveng/REObject.h"

class REGrClass;
class REGrGen;

class REGrGenConn : public REObject {
public:
    // In the box's and the rake's connections.
    REGrGenConn(REGrClass* subBox, REGrGen* rake);
    ~REGrGenConn() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int write(double x0, double y0, std::ostream& out);
    // Marks it written; the rake that writes its line, or none when it was
    // written already or has nothing to write.
    REGrGen* markForWriting();

    // To another subclass box, or none.
    void setCl(REGrClass* box);
    void setRake(REGrGen* rake);

    double x = 0;
    double y = 0;
    REGrClass* box = nullptr;
    REGrGen* rake = nullptr;
};
