/*
 * Ends every pick with no pictures, queued to the main thread.
 */
#include "ImagePicker.h"

#include "Dispatch.h"

void NoImagePicker::pick(Source, QObject *, int, Completion done)
{
    if (done)
        Dispatch::main([done] { done({}); });
}
