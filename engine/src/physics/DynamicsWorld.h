#pragma once

// The Bullet dynamics world our layer steps. Only Bullet types: the physics benchmark drives the
// same class directly to measure what our components add on top of it.
#include <btBulletDynamicsCommon.h>

namespace engine {

// btDiscreteDynamicsWorld without the work a step spends on bodies at rest. Stock Bullet integrates
// and damps every dynamic body each step, sleeping or not, predicts every awake body's motion for
// continuous collision even when no body uses it, and rebuilds the simulation islands and visits
// every contact pair even when nothing in the world is simulated. A course is mostly asleep, so
// that is most of a step. Each override does exactly what the base does wherever the result can
// be seen:
// - a sleeping body keeps its pose as its predicted pose (the base integrates its zero velocity);
// - Bullet damping is applied only to bodies that have some (ours never do: drag is applied by
//   our own velocity pipeline) and never uses Bullet's extra damping;
// - continuous-collision contacts are predicted only for bodies with a motion threshold;
// - in a step in which no collision object is awake, no pair is dispatched (none needs
//   collision); when every one is asleep, islands and solver are skipped too (every island is
//   asleep and stays so, and there is nothing to solve).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void performDiscreteCollisionDetection() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

    // The last stepSimulation ran steps through all of which every collision object was asleep:
    // nothing moved, woke or touched.
    [[nodiscard]] bool LastStepRested() const { return lastStepRested_; }

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    bool stepping_ = false;
    // Every collision object was asleep at this step's collision detection (only while stepping).
    bool resting_ = false;
    int internalSteps_ = 0;   // of the stepSimulation under way
    bool allRested_ = false;  // of the stepSimulation under way
    bool lastStepRested_ = false;
    btAlignedObjectArray<btRigidBody*> continuous_;  // this step's bodies with continuous collision
};

}  // namespace engine
