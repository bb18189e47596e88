/*
 * Defines the command bridge's members; each of its three operations returns at once without using
 * its arguments.
 */
#include "sdk/ads/TMBigHandler.h"

TMBigHandler::TMBigHandler() = default;

TMBigHandler::~TMBigHandler() = default;

void TMBigHandler::createBigView(const std::string&, engine2d::CCNode*) { }

void TMBigHandler::closeTessimoView() { }

void TMBigHandler::changedFrame(const engine2d::CCRect&) { }
