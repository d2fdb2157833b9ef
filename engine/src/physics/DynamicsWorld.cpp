#include "src/physics/DynamicsWorld.h"

namespace engine {

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    internalSteps_ = 0;
    allRested_ = true;
    const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
    lastStepRested_ = internalSteps_ > 0 && allRested_;
    return steps;
}

void DynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    stepping_ = true;
    resting_ = false;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    ++internalSteps_;
    allRested_ = allRested_ && resting_;
    stepping_ = false;
    resting_ = false;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        if (!body.isActive()) {
            // Asleep: Bullet has zeroed its velocity, so the prediction is where it is.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            continue;
        }
        // With no damping Bullet's damping multiplies by pow(1, dt) == 1.
        if (body.getLinearDamping() != 0.0f || body.getAngularDamping() != 0.0f) body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    continuous_.resize(0);
    const bool useContinuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (useContinuous && body->getCcdSquareMotionThreshold() != 0.0f)
            continuous_.push_back(body);
        else
            body->setHitFraction(1.0f);  // all the base does for a body without a motion threshold
    }
    if (continuous_.size() > 0) createPredictiveContactsInternal(&continuous_[0], continuous_.size(), timeStep);
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    // The base's bounds update (awake objects only, unless all are forced), noting whether any
    // object is awake, and whether every one is plainly asleep (not kept out of the simulation).
    bool anyAwake = false;
    bool allAsleep = true;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        const bool awake = object->isActive();
        anyAwake = anyAwake || awake;
        allAsleep = allAsleep && object->getActivationState() == ISLAND_SLEEPING;
        if (awake || m_forceUpdateAllAabbs) updateSingleAabb(object);
    }
    computeOverlappingPairs();
    resting_ = stepping_ && allAsleep;
    // A pair needs collision only when one of its objects is awake. Deterministic pair order
    // sorts the pairs while dispatching: that is left to the base.
    if (m_dispatcher1 == nullptr || (!anyAwake && !getDispatchInfo().m_deterministicOverlappingPairs)) return;
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                             m_dispatcher1);
}

void DynamicsWorld::calculateSimulationIslands() {
    if (!resting_) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (!resting_) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace engine
