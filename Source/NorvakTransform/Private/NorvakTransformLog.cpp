/*
 * Defines the log categories declared in the header, including the bake's LogNorvakOp.
 */
#include "NorvakTransformLog.h"

DEFINE_LOG_CATEGORY(LogNorvakAction);
DEFINE_LOG_CATEGORY(LogNorvakOp);
