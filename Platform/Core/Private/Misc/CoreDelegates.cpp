/*
 * Provides the storage for the static delegate OnPostEngineInit.
 */
#include "Misc/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnPostEngineInit;
