// Registration of the Orlek_TRQxx device plug-in's elements, in the order the
// simulator is to see them. The device models join as they are written.
