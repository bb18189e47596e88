// The process-wide registry of actor pools, by class name. Every actor taken
// gets a unique name ("<class>_<n>", n counting up from 10 for the whole
// process), under which the scene keeps it; an actor goes back to the pool
// named by its definition name.
#pragma once

#include <string>

class QNActor;
class QNReusablePool;

// Makes an empty pool for the class unless there is one.
void createActorPool(const std::string& className);
// An actor of the class under a new unique name (the pool keeps it, the
// caller gets no reference), or null without a pool or an object.
QNActor* takeActorFromPool(const std::string& className);
// Gives the actor back to the pool of its definition name, if there is one.
void returnActorToPool(QNActor* actor);
void resetActorPools();
// Clears every pool, then lets go of the registry and the pools.
void clearActorPools();
// The pool of a class name, or null.
QNReusablePool* actorPool(const std::string& className);
