#pragma once
// What an aggregate's components hold after Initialize, read through the
// simulator's interfaces: the components in the order they were built, each
// one's element, nodes and parameter values per sweep point.
#include <string>
#include <vector>

struct IKModelComponent;
struct IKNLAgregateModel;
struct IKElectModel;

namespace zar::test {

// The component list runs from the last component built; this is the
// construction order.
std::vector<IKModelComponent*> Components(IKNLAgregateModel* aggregate);
// The same for a model that is a nonlinear aggregate (empty for another).
std::vector<IKModelComponent*> Components(IKElectModel* model);
// The nested nonlinear aggregate a component places, or null.
IKNLAgregateModel* NestedAggregate(IKModelComponent* component);

std::string ElementOf(IKModelComponent* component);
std::vector<int> NodesOf(IKModelComponent* component);
// The parameter count of the component's element, ID included.
int ParamCount(IKModelComponent* component);
// Parameter index at sweep row `row`: a real, or an integer as a double;
// DBL_MAX for a value nobody wrote (the unset integer included), NaN when
// the component has no such parameter.
double ValueOf(IKModelComponent* component, int index, int row = 0);

}  // namespace zar::test
