#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/instance_id.h"

namespace wp {

struct Sprite;

// Visits an object's fields by the names the game gives them. One listing per kind serves the
// state dump and the level loader's set-up values.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, double& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, InstanceId& v) = 0;
    virtual void field(const char* name, const Sprite*& v) = 0;
    virtual void field(const char* name, std::span<double> v) = 0;
    virtual void field(const char* name, std::span<int> v) = 0;
    // A list of numbers of any length, such as a route's points x0, y0, x1, y1, ...
    virtual void field(const char* name, std::vector<double>& v) = 0;
};

}  // namespace wp
