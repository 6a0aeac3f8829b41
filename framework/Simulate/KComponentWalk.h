#pragma once
// The depth-first walk over the leaves of a tree of aggregates that the
// simulator runs through GetNextComponentDeep: components whose model is a
// nested aggregate are entered, not returned. The walk keeps the components
// it entered on a stack; a walk started afresh (null input) forgets whatever
// an abandoned walk left there.
#include <vector>

#include "sdk/IKModelComponent.h"

class KComponentWalk {
public:
    // Policy: how a component's successor is found and how an aggregate is entered.
    struct Rules {
        // The next component after c in its own list (S_FALSE and null after the
        // last); a failure ends the walk with that answer.
        virtual HRESULT NextOf(IKModelComponent* c, IKModelComponent** next) = 0;
        // When c stands for a nested aggregate that is to be entered: true, with
        // its first component (null when it has none). False for a leaf.
        virtual bool Enter(IKModelComponent* c, IKModelComponent** first) = 0;

    protected:
        ~Rules() = default;
    };

    // One level: a null input gives first (S_OK, also when first is null);
    // otherwise the component after the input, S_FALSE after the last, E_FAIL
    // when the input is not a component of this framework's interface.
    static HRESULT NextInList(IKModelComponent* first, IKModelComponent** component);

    // first: the first component of the aggregate that owns the walk.
    HRESULT Next(IKModelComponent* first, IKModelComponent** component, Rules& rules);

private:
    // The component after c, climbing out of entered aggregates that are done.
    HRESULT Advance(IKModelComponent* c, IKModelComponent** next, Rules& rules);

    std::vector<IKModelComponent*> m_entered;
};
