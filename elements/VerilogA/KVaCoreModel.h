#pragma once
// The hidden core of a Verilog-A pair: an N-branch model whose equations are
// written once, as a template over the scalar, and evaluated three ways.
//
// A module's equations E provide:
//   N                 the branch count
//   Params            one double per core parameter
//   kFields           the Params members in the order of the core's table
//   kCurrents, kCharges
//                     bit b set for each branch b whose current or charge the
//                     module computes; the others stay undefined
//   Values<S>(p, V, I, Q)
//                     the outputs of one sample on the scalar S (arrays from
//                     1; Q may be null), in the operand order of the module
//   FirstOrder(p, V, I, Q)
//                     the same values, from the same template on doubles,
//                     as KNLVar with their first partials written out by
//                     the chain rule (dependent variable b - 1 for branch b)
//
// Classes, after the module's names: the parameter store KVaCoreImp (the
// model's _Imp, on KNL_NBranchModel of N), one KVaCoreIQT per value type
// sharing that store as a virtual base (the module's KNLNBranchIQT), and
// KVaCoreModel, the core model that dispatches to them.
#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "models/KNL_NBranchModel.h"
#include "models/NBranchValueDispatch.h"

template <class E>
class KVaCoreImp : public KNL_NBranchModelOf<E::N> {
public:
    // Every core parameter at the point, in table order.
    void DeviceSetup(int opIndex) override {
        const KIndex point = this->SweepPointOf(opIndex);
        int i = 0;
        for (double E::Params::*field : E::kFields) p.*field = this->GetRealParam(i++, point);
    }

    typename E::Params p{};
};

// Evaluate (V, I, Q) on one value type: arrays from 1, Q null when no
// charges are wanted.
template <class Imp, class E, class T>
class KVaCoreIQT;

template <class Imp, class E>
class KVaCoreIQT<Imp, E, double> : public virtual Imp {
public:
    void Evaluate(const double* V, double* I, double* Q) { E::Values(this->p, V, I, Q); }
};

// The values of V and explicit first partials.
template <class Imp, class E>
class KVaCoreIQT<Imp, E, KNLVar> : public virtual Imp {
public:
    void Evaluate(const KNLVar* V, KNLVar* I, KNLVar* Q) {
        double v[E::N + 1];
        for (int b = 1; b <= E::N; ++b) v[b] = V[b].GetValue();
        E::FirstOrder(this->p, v, I, Q);
    }
};

// The values of V; the outputs carry no derivatives (order 0).
template <class Imp, class E>
class KVaCoreIQT<Imp, E, KNLVar_N> : public virtual Imp {
public:
    void Evaluate(const KNLVar_N* V, KNLVar_N* I, KNLVar_N* Q) {
        double v[E::N + 1], i[E::N + 1], q[E::N + 1];
        for (int b = 1; b <= E::N; ++b) v[b] = V[b].GetValue();
        E::Values(this->p, v, i, Q ? q : nullptr);
        for (int b = 1; b <= E::N; ++b) {
            if (E::kCurrents & (1u << b)) I[b] = KNLVar_N(i[b], 0, 1);
            if (Q && (E::kCharges & (1u << b))) Q[b] = KNLVar_N(q[b], 0, 1);
        }
    }
};

template <class Imp, class E>
class KVaCoreModel : public KVaCoreIQT<Imp, E, KNLVar>,
                     public KVaCoreIQT<Imp, E, double>,
                     public KVaCoreIQT<Imp, E, KNLVar_N> {
public:
    // Partials only when a voltage carries one; otherwise the plain values,
    // every output the module does not compute passed on as undefined.
    void DeviceEval(KNLVar* V, KNLVar* I, KNLVar* Q) override {
        if (AnyVoltageCarriesPartials<E::N>(V))
            KVaCoreIQT<Imp, E, KNLVar>::Evaluate(V, I, Q);
        else
            EvaluateOnValues<E::N>(V, I, Q, [this](const double* v, double* i, double* q) {
                KVaCoreIQT<Imp, E, double>::Evaluate(v, i, q);
            });
    }

    void DeviceEvalN(KNLVar_N* V, KNLVar_N* I, KNLVar_N* Q) override {
        KVaCoreIQT<Imp, E, KNLVar_N>::Evaluate(V, I, Q);
    }
};
