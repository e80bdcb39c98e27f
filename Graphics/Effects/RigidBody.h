// RigidBody: the state of one rigid body in free motion (position, orientation, momenta and the
// velocities derived from them), its integration over a time step, and impulses, including the
// one that resolves a contact with restitution and friction.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Quaternion.h"

// A plain record that its owner copies whole. The members up to and including the inverse world
// inertia are the part the owner copies back and forth while it searches for a collision-free
// step. All vectors are in world space; the body has no gravity and no forces of its own.
struct RigidBody
{
    // Below these momenta CheckRest sets the body at rest.
    static constexpr RHXf32 kRestLinearMomentum = 0.1f;
    static constexpr RHXf32 kRestAngularMomentum = 0.05f;

    RigidBody() { Reset(); }

    // Every member to its initial value.
    void Reset();
    void ClearForces();
    // linear velocity := linear momentum x inverse mass; angular velocity := inverse world inertia x
    // angular momentum.
    void UpdateVelocity();
    // The velocity of the body point r (measured from the position).
    CPoint3F GetVelocityAt(const CPoint3F& r) const;
    // Adds the impulse at r to both momenta and recomputes the velocities; clears the rest flag.
    void ApplyImpulse(const CPoint3F& r, const CPoint3F& impulse);
    // The impulse along n that brings the velocity of the point r along n to zero, per unit of
    // that velocity.
    RHXf32 GetZeroImpulse(const CPoint3F& r, const CPoint3F& n) const;
    // Resolves a contact of state at point p (world space) with the unit normal n pointing away
    // from the obstacle: a normal impulse with restitution and a friction impulse against the
    // tangential velocity, applied to state. A point already moving away gets none. Always true.
    bool ResolveContact(RigidBody& state, const CPoint3F& p, const CPoint3F& n) const;
    // Integrates state over dt seconds; this body supplies the mass, inertia and the angular
    // velocity of the rotation step (it is state itself whenever the owner calls this).
    void Integrate(RigidBody& state, RHXf32 dt);
    // The orientation's matrix with the position as its translation column.
    void GetTransform(CMatrixF* out) const;
    // Orientation and position from the matrix; a part that gives no finite value (a matrix that
    // is no rotation, a position out of range) leaves that part as it was.
    void SetTransform(const CMatrixF& matrix);
    // The inverse object inertia becomes the identity (the extents are not used) and the world
    // inertia follows the orientation.
    void SetObjectInertia(const CPoint3F& halfExtents);
    // The four velocities and momenta to 0; the body is at rest.
    void SetAtRest();
    // Sets the body at rest when both momenta are under the thresholds; the rest flag.
    bool CheckRest();
    // 0.5 x (mass x |v|^2 + the sum of w_i^2 / d_i), w the angular velocity through the matrix and
    // d the diagonal of the inverse object inertia.
    RHXf32 GetKineticEnergy(const CMatrixF& matrix) const;
    // Copies the state part (force to inverse world inertia) of other.
    void CopyState(const RigidBody& other);
    // Whether every member of the state part is finite.
    bool IsFinite() const;

    // ---- the state part ----
    CPoint3F force;
    CPoint3F torque;
    CPoint3F linVelocity;
    CPoint3F linPosition;
    CPoint3F linMomentum;
    CPoint3F angVelocity;
    CQuaternionF angPosition;
    CPoint3F angMomentum;
    CMatrixF invWorldInertia;
    // ---- the rest ----
    CMatrixF invObjectInertia;
    RHXf32 oneOverMass = 1.0f;
    RHXf32 mass = 1.0f;
    RHXf32 restitution = 0.3f;
    RHXf32 friction = 0.5f;
    // Kept with the body; no operation here reads them.
    RHXf32 spare[3] = {0.0f, 0.0f, 0.0f};
    RHXf32 lastStep = 0.0f;
    bool atRest = false;
};
