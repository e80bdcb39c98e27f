// The rigid body: reset, velocities, impulses, contacts with restitution and friction, and the
// integration step.
#include "Graphics/Effects/RigidBody.h"

#include <cmath>

namespace
{
constexpr CPoint3F kZero{0.0f, 0.0f, 0.0f};

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// R x inverse object inertia x R^T for the orientation q.
CMatrixF WorldInertia(const CQuaternionF& q, const CMatrixF& invObjectInertia)
{
    CMatrixF r;
    q.ToMatrix(&r);
    CMatrixF rt = r;
    rt.Transpose();
    CMatrixF out;
    out.SetProduct(r, invObjectInertia);
    out.Mul(rt);
    return out;
}
} // namespace

void RigidBody::Reset()
{
    force = torque = linVelocity = linPosition = linMomentum = angVelocity = angMomentum = kZero;
    angPosition.SetIdentity();
    invWorldInertia.Identity();
    invObjectInertia.Identity();
    oneOverMass = 1.0f;
    mass = 1.0f;
    restitution = 0.3f;
    friction = 0.5f;
    spare[0] = spare[1] = spare[2] = 0.0f;
    lastStep = 0.0f;
    atRest = false;
}

void RigidBody::ClearForces()
{
    force = torque = kZero;
}

void RigidBody::UpdateVelocity()
{
    linVelocity = linMomentum * oneOverMass;
    angVelocity = invWorldInertia.MulV(angMomentum);
}

CPoint3F RigidBody::GetVelocityAt(const CPoint3F& r) const
{
    return linVelocity + CPoint3F::Cross(angVelocity, r);
}

void RigidBody::ApplyImpulse(const CPoint3F& r, const CPoint3F& impulse)
{
    atRest = false;
    linMomentum += impulse;
    linVelocity = linMomentum * oneOverMass;
    angMomentum += CPoint3F::Cross(r, impulse);
    angVelocity = invWorldInertia.MulV(angMomentum);
}

RHXf32 RigidBody::GetZeroImpulse(const CPoint3F& r, const CPoint3F& n) const
{
    const CPoint3F a = CPoint3F::Cross(invWorldInertia.MulV(CPoint3F::Cross(r, n)), r);
    return 1.0f / (oneOverMass + CPoint3F::Dot(a, n));
}

bool RigidBody::ResolveContact(RigidBody& state, const CPoint3F& p, const CPoint3F& n) const
{
    state.atRest = false;
    const CPoint3F r = p - state.linPosition;
    const CPoint3F v = state.linVelocity + CPoint3F::Cross(state.angVelocity, r);
    const RHXf32 vn = -CPoint3F::Dot(n, v);
    if (vn < 0.0f)
        return true;
    const RHXf32 kn = state.GetZeroImpulse(r, n);
    CPoint3F impulse = n * ((restitution + 1.0f) * kn * vn);
    const CPoint3F vt = v + n * vn;
    const RHXf32 vtLength = vt.Magnitude();
    if (vtLength != 0.0f)
    {
        const CPoint3F t = vt * (-1.0f / vtLength);
        const RHXf32 kt = state.GetZeroImpulse(r, t);
        impulse += t * (kt * friction * kn * vn);
    }
    state.ApplyImpulse(r, impulse);
    return true;
}

void RigidBody::Integrate(RigidBody& s, RHXf32 dt)
{
    lastStep = dt;
    s.linPosition += s.linVelocity * dt;
    s.linMomentum += s.force * dt;
    s.linVelocity = s.linMomentum * oneOverMass;

    const RHXf32 w = angVelocity.Magnitude();
    if (w != 0.0f)
    {
        const RHXf32 half = -w * dt * 0.5f;
        const RHXf32 sine = std::sin(half) / w;
        CQuaternionF step;
        step.Set(angVelocity.x * sine, angVelocity.y * sine, angVelocity.z * sine, std::cos(half));
        CQuaternionF turned;
        turned.Mul(s.angPosition, step);
        turned.Normalize();
        s.angPosition = turned;
    }
    s.angMomentum += s.torque * dt;
    s.invWorldInertia = WorldInertia(s.angPosition, invObjectInertia);
    s.angVelocity = s.invWorldInertia.MulV(s.angMomentum);
}

void RigidBody::GetTransform(CMatrixF* out) const
{
    angPosition.ToMatrix(out);
    out->SetColumn(3, linPosition);
}

void RigidBody::SetTransform(const CMatrixF& matrix)
{
    CQuaternionF q;
    q.SetFromMatrix(matrix);
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        angPosition = q;
    const CPoint3F p = matrix.GetColumn(3);
    if (Finite(p))
        linPosition = p;
}

void RigidBody::SetObjectInertia(const CPoint3F&)
{
    invObjectInertia.Identity();
    invWorldInertia = WorldInertia(angPosition, invObjectInertia);
}

void RigidBody::SetAtRest()
{
    linVelocity = linMomentum = angVelocity = angMomentum = kZero;
    atRest = true;
}

bool RigidBody::CheckRest()
{
    if (linMomentum.Magnitude() < kRestLinearMomentum && angMomentum.Magnitude() < kRestAngularMomentum)
        SetAtRest();
    return atRest;
}

RHXf32 RigidBody::GetKineticEnergy(const CMatrixF& matrix) const
{
    const CPoint3F w = matrix.MulV(angVelocity);
    const RHXf32 d[3] = {invObjectInertia(0, 0), invObjectInertia(1, 1), invObjectInertia(2, 2)};
    const RHXf32 angular = w.x * w.x / d[0] + w.y * w.y / d[1] + w.z * w.z / d[2];
    return 0.5f * (mass * linVelocity.LenSquared() + angular);
}

void RigidBody::CopyState(const RigidBody& o)
{
    force = o.force;
    torque = o.torque;
    linVelocity = o.linVelocity;
    linPosition = o.linPosition;
    linMomentum = o.linMomentum;
    angVelocity = o.angVelocity;
    angPosition = o.angPosition;
    angMomentum = o.angMomentum;
    invWorldInertia = o.invWorldInertia;
}

bool RigidBody::IsFinite() const
{
    return Finite(force) && Finite(torque) && Finite(linVelocity) && Finite(linPosition) && Finite(linMomentum) &&
           Finite(angVelocity) && Finite(angMomentum) && std::isfinite(angPosition.x) && std::isfinite(angPosition.y) &&
           std::isfinite(angPosition.z) && std::isfinite(angPosition.w);
}
