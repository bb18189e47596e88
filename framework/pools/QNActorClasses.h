// The actor classes the pools can build, by class name. The layers that
// define actor classes register a creator for each at start-up; the pools
// build through this registry only.
#pragma once

#include <string>

class QNActor;

// Makes a new actor owned by the caller (reference count 1, not autoreleased).
using QNActorCreator = QNActor* (*)();

// The creator of a class that is made with its default constructor.
template <class Actor> QNActor* makeActor() { return new Actor(); }

// The first creator registered under a name stays.
void registerActorClass(const std::string& className, QNActorCreator creator);
// Forgets every registered class.
void clearActorClasses();
// A new actor of the class, owned by the caller; null, after one line on
// standard error, for a name nobody registered.
QNActor* createActorOfClass(const std::string& className);
