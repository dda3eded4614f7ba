// The children of a cursor: the declarations, statements, expressions,
// references and attributes written inside it, in the order they are
// written, as the interface's visitor gives them. The part of the layer
// (cindex.h says why it exists) that c2pdb's whole walk rests on: a child
// missing, added or out of order changes the database. The compiler's
// nodes keep their parts in another order and hold parts never written
// (implicit declarations, casts, the semantic form of an initializer
// list), so each kind of node is walked by hand below. The dumps that
// scripts/same-cursors and c2pdb_cindex_oracle compare with the shared
// library's list every cursor of the walk, in order.
#include "cindex.h"

using namespace clang;

namespace cindex {

// Cursor.cpp: the cursor of a declaration after the first of its group.
CXCursor later_in_group(CXCursor c);

namespace {

// One cursor's children, appended to out. parent_ is the declaration the
// walk is in, which every statement cursor made carries.
class CursorVisitor {
public:
    // Entries are appended to the caller's vector, which is held by reference and never cleared
    // here. The parent matters only when the walk starts at a statement; for a declaration, decl()
    // overwrites it before the first child is made.
    CursorVisitor(TU* tu, const Decl* parent, std::vector<CXCursor>& out)
        : tu_(tu), parent_(parent), out_(out) {}

    void children(CXCursor c) {
        // References, attributes and the other kinds left to the default are leaves: nothing is
        // appended for them, so a visitor that recurses into one gets an empty list.
        switch (holds(c)) {
            case Holds::Unit:
                return context(cast<DeclContext>(decl_of(c)));
            case Holds::Decl: {
                const Decl* d = decl_of(c);
                // Attributes come ahead of all other children of a declaration. Only those held by
                // this node are seen here; for a template they sit on the declaration inside it,
                // and decl() adds those after the template parameters.
                for (const Attr* a : d->attrs())
                    if (!a->isImplicit()) add(attr_cursor(a, d, tu_));
                return decl(d);
            }
            case Holds::Stmt:
                return stmt(stmt_of(c));
            case Holds::Base:
                // A base specifier's only children are the parts of its type, so for "struct d :
                // a::b<T>" they are the references to a, b and T.
                if (TypeSourceInfo* ti = base_of(c)->getTypeSourceInfo()) type(ti->getTypeLoc());
                return;
            default:
                return;
        }
    }

private:
    TU* tu_;
    // Not fixed for the visitor's lifetime: decl() points it at the declaration being walked, so
    // it must be set before add_stmt() is called for anything under that declaration.
    const Decl* parent_;
    std::vector<CXCursor>& out_;

    void add(CXCursor c) { out_.push_back(c); }
    // Null is accepted so that callers can pass optional parts, such as the condition variable of
    // an if, without a test. first is false only for the later names of a declaration statement.
    void add_decl(const Decl* d, bool first = true) {
        // Declarations the compiler made up are not shown.
        if (d == nullptr || d->isImplicit()) return;
        CXCursor c = decl_cursor(d, tu_);
        add(first ? c : later_in_group(c));
    }
    // A missing part is null and adds nothing: "for (;;) body" yields the body alone, with no
    // placeholder for the three empty parts.
    void add_stmt(const Stmt* s) {
        if (s != nullptr) add(stmt_cursor(s, parent_, tu_));
    }
    // The reference is placed at loc, where the name is used, while d is the declaration it leads
    // to. A name that has no declaration is dropped.
    void add_ref(CXCursorKind k, const NamedDecl* d, SourceLocation loc) {
        if (d != nullptr) add(ref_cursor(k, d, loc, tu_));
    }

    // The declarations written in a context: its list may also hold one
    // written elsewhere, which is given where it is written.
    void context(const DeclContext* dc) {
        for (const Decl* d : dc->decls())
            if (d->getLexicalDeclContext() == dc) add_decl(d);
    }

    void template_params(const TemplateParameterList* ps) {
        if (ps == nullptr) return;
        for (const NamedDecl* p : *ps) add_decl(p);
    }

    // A qualifier (a::b::) is kept innermost first; its parts are given in
    // the order they are written.
    void qualifier(NestedNameSpecifierLoc q) {
        // For a::b::c the chain starts at b:: and its prefix is a::, so the vector fills as b, a.
        // Taking entries from the back gives a, then b, the order in the source.
        std::vector<NestedNameSpecifierLoc> qs;
        for (; q; q = q.getPrefix()) qs.push_back(q);
        while (!qs.empty()) {
            NestedNameSpecifierLoc l = qs.back();
            qs.pop_back();
            NestedNameSpecifier* n = l.getNestedNameSpecifier();
            switch (n->getKind()) {
                case NestedNameSpecifier::Namespace:
                    // The local begin is the start of this one part. The plain begin of a
                    // qualifier covers its prefixes too, so in a::b:: it would put the reference
                    // to b on top of the one to a.
                    add_ref(CXCursor_NamespaceRef, n->getAsNamespace(), l.getLocalBeginLoc());
                    break;
                case NestedNameSpecifier::NamespaceAlias:
                    add_ref(CXCursor_NamespaceRef, n->getAsNamespaceAlias(), l.getLocalBeginLoc());
                    break;
                case NestedNameSpecifier::TypeSpec:
                case NestedNameSpecifier::TypeSpecWithTemplate:
                    // A type used as a qualifier goes through the full type walk, so vector<T>::
                    // gives the template reference and then T.
                    type(l.getTypeLoc());
                    break;
                // A leading :: for the global scope, or a dependent identifier that is not yet
                // bound to anything, has no declaration to refer to and adds nothing.
                default:
                    break;
            }
        }
    }

    // The type written in a constructor's, destructor's or conversion's
    // name.
    void name_info(const DeclarationNameInfo& n) {
        // Ordinary identifiers and operator names hold no type and add nothing. For "operator T"
        // this is where the reference to T comes from, which is why function() leaves out the
        // result type of a conversion.
        switch (n.getName().getNameKind()) {
            case DeclarationName::CXXConstructorName:
            case DeclarationName::CXXDestructorName:
            case DeclarationName::CXXConversionFunctionName:
                if (TypeSourceInfo* ti = n.getNamedTypeInfo()) type(ti->getTypeLoc());
                break;
            default:
                break;
        }
    }

    // Each case digs the declaration out of a different wrapper, but all give one template
    // reference at loc. The two substituted forms refer to the template template parameter, not to
    // the template that replaced it.
    void template_name(TemplateName n, SourceLocation loc) {
        switch (n.getKind()) {
            case TemplateName::Template:
                add_ref(CXCursor_TemplateRef, n.getAsTemplateDecl(), loc);
                break;
            case TemplateName::QualifiedTemplate:
                add_ref(CXCursor_TemplateRef, n.getAsQualifiedTemplateName()->getDecl(), loc);
                break;
            case TemplateName::SubstTemplateTemplateParm:
                add_ref(CXCursor_TemplateRef, n.getAsSubstTemplateTemplateParm()->getParameter(), loc);
                break;
            case TemplateName::SubstTemplateTemplateParmPack:
                add_ref(CXCursor_TemplateRef, n.getAsSubstTemplateTemplateParmPack()->getParameterPack(),
                        loc);
                break;
            // Other kinds, such as a dependent name, have no single template declaration to point
            // at.
            default:
                break;
        }
    }

    void template_arg(const TemplateArgumentLoc& a) {
        // The switch is on the kind of the argument, but the parts come from the source
        // information beside it, so that what is reported is the expression or type as spelled.
        // Kinds not listed, such as a plain integer value, add nothing.
        switch (a.getArgument().getKind()) {
            case TemplateArgument::Type:
                if (TypeSourceInfo* ti = a.getTypeSourceInfo()) type(ti->getTypeLoc());
                break;
            case TemplateArgument::Expression:
                add_stmt(a.getSourceExpression());
                break;
            case TemplateArgument::Declaration:
                add_stmt(a.getSourceDeclExpression());
                break;
            case TemplateArgument::NullPtr:
                add_stmt(a.getSourceNullPtrExpression());
                break;
            case TemplateArgument::Template:
            case TemplateArgument::TemplateExpansion:
                // A template passed as an argument, as in x<a::b>, may be qualified: a is given
                // first, then the reference to b. A pack expansion is reduced to its pattern, so b
                // and b... give the same references.
                qualifier(a.getTemplateQualifierLoc());
                template_name(a.getArgument().getAsTemplateOrTemplatePattern(), a.getTemplateNameLoc());
                break;
            default:
                break;
        }
    }

    // skip_result is for function(), which places the result type itself because it must come
    // before the qualifier or after the parameters. Everywhere else the result is given first,
    // then the parameters in order.
    void function_type(FunctionTypeLoc f, bool skip_result) {
        if (!skip_result) type(f.getReturnLoc());
        for (unsigned i = 0; i < f.getNumParams(); i++) add_decl(f.getParam(i));
    }

    // The parts of a type as written: a name is a reference to its
    // declaration, a tag defined in place (struct s { ... } x) is that
    // definition, the rest is walked down to them; array sizes and typeof
    // operands are expressions.
    void type(TypeLoc tl) {
        // A null location stands for a type that was not written, so callers may pass one on
        // unchecked.
        if (tl.isNull()) return;
        // Const and volatile have no cursors of their own: "const T" has the same children as "T".
        // They must be peeled off first, since the class switch below has no case for a qualified
        // type.
        if (auto q = tl.getAs<QualifiedTypeLoc>()) return type(q.getUnqualifiedLoc());
        switch (tl.getTypeLocClass()) {
            case TypeLoc::Typedef: {
                auto t = tl.castAs<TypedefTypeLoc>();
                return add_ref(CXCursor_TypeRef, t.getTypedefNameDecl(), t.getNameLoc());
            }
            case TypeLoc::Record:
            case TypeLoc::Enum: {
                auto t = tl.castAs<TagTypeLoc>();
                // Only the place where the tag's body is written counts as the definition. In
                // "struct s { int a; } x; struct s y;" the type of x gives the declaration of s,
                // and the type of y gives a reference to it.
                if (t.isDefinition()) return add_decl(t.getDecl());
                return add_ref(CXCursor_TypeRef, t.getDecl(), t.getNameLoc());
            }
            case TypeLoc::InjectedClassName: {
                auto t = tl.castAs<InjectedClassNameTypeLoc>();
                return add_ref(CXCursor_TypeRef, t.getDecl(), t.getNameLoc());
            }
            case TypeLoc::TemplateTypeParm: {
                auto t = tl.castAs<TemplateTypeParmTypeLoc>();
                return add_ref(CXCursor_TypeRef, t.getDecl(), t.getNameLoc());
            }
            case TypeLoc::UnresolvedUsing: {
                auto t = tl.castAs<UnresolvedUsingTypeLoc>();
                return add_ref(CXCursor_TypeRef, t.getDecl(), t.getNameLoc());
            }
            case TypeLoc::Pointer:
                return type(tl.castAs<PointerTypeLoc>().getPointeeLoc());
            case TypeLoc::BlockPointer:
                return type(tl.castAs<BlockPointerTypeLoc>().getPointeeLoc());
            case TypeLoc::MemberPointer:
                return type(tl.castAs<MemberPointerTypeLoc>().getPointeeLoc());
            case TypeLoc::LValueReference:
            case TypeLoc::RValueReference:
                return type(tl.castAs<ReferenceTypeLoc>().getPointeeLoc());
            case TypeLoc::Paren:
                return type(tl.castAs<ParenTypeLoc>().getInnerLoc());
            case TypeLoc::MacroQualified:
                return type(tl.castAs<MacroQualifiedTypeLoc>().getInnerLoc());
            case TypeLoc::Attributed:
                return type(tl.castAs<AttributedTypeLoc>().getModifiedLoc());
            case TypeLoc::Atomic:
                return type(tl.castAs<AtomicTypeLoc>().getValueLoc());
            case TypeLoc::Pipe:
                return type(tl.castAs<PipeTypeLoc>().getValueLoc());
            case TypeLoc::Adjusted:
            case TypeLoc::Decayed:
                // A parameter written as an array or a function has been turned into a pointer.
                // Going on with the original form is what reaches the size expression in "void
                // f(int a[N])"; the adjusted pointer type no longer holds it.
                return type(tl.castAs<AdjustedTypeLoc>().getOriginalLoc());
            case TypeLoc::FunctionProto:
            case TypeLoc::FunctionNoProto:
                return function_type(tl.castAs<FunctionTypeLoc>(), false);
            case TypeLoc::ConstantArray:
            case TypeLoc::IncompleteArray:
            case TypeLoc::VariableArray:
            case TypeLoc::DependentSizedArray: {
                auto t = tl.castAs<ArrayTypeLoc>();
                // The element is walked before the size, and an array of arrays nests outermost
                // first. For "T a[2][3]" the outer type has size 2 and its element has size 3, so
                // the children are T, 3, 2. An array written with empty brackets has a null size,
                // which add_stmt() drops.
                type(t.getElementLoc());
                return add_stmt(t.getSizeExpr());
            }
            case TypeLoc::TemplateSpecialization: {
                auto t = tl.castAs<TemplateSpecializationTypeLoc>();
                // The template's name is given first and then its arguments, so "pair<A, B>" gives
                // a template reference to pair and type references to A and B. The arguments go
                // back through type(), which is how nested ones are reached.
                template_name(t.getTypePtr()->getTemplateName(), t.getTemplateNameLoc());
                for (unsigned i = 0; i < t.getNumArgs(); i++) template_arg(t.getArgLoc(i));
                return;
            }
            case TypeLoc::DeducedTemplateSpecialization: {
                auto t = tl.castAs<DeducedTemplateSpecializationTypeLoc>();
                return template_name(t.getTypePtr()->getTemplateName(), t.getTemplateNameLoc());
            }
            case TypeLoc::TypeOfExpr:
                return add_stmt(tl.castAs<TypeOfExprTypeLoc>().getUnderlyingExpr());
            case TypeLoc::TypeOf:
                if (TypeSourceInfo* ti = tl.castAs<TypeOfTypeLoc>().getUnderlyingTInfo())
                    type(ti->getTypeLoc());
                return;
            case TypeLoc::UnaryTransform:
                if (TypeSourceInfo* ti = tl.castAs<UnaryTransformTypeLoc>().getUnderlyingTInfo())
                    type(ti->getTypeLoc());
                return;
            case TypeLoc::Decltype:
                return add_stmt(tl.castAs<DecltypeTypeLoc>().getUnderlyingExpr());
            case TypeLoc::Elaborated: {
                auto t = tl.castAs<ElaboratedTypeLoc>();
                // This node only wraps another type with its keyword or qualifier. The qualifier
                // stands before the name and must be emitted first; the named type then goes
                // through the switch again and supplies the reference or the definition.
                qualifier(t.getQualifierLoc());
                return type(t.getNamedTypeLoc());
            }
            case TypeLoc::DependentName:
                // In "typename T::x" the meaning of x is unknown until T is, so there is no
                // declaration to refer to and only T is given.
                return qualifier(tl.castAs<DependentNameTypeLoc>().getQualifierLoc());
            case TypeLoc::DependentTemplateSpecialization: {
                auto t = tl.castAs<DependentTemplateSpecializationTypeLoc>();
                // As with a dependent name, the template cannot be resolved yet and gets no
                // reference, but its qualifier and its written arguments are still walked.
                qualifier(t.getQualifierLoc());
                for (unsigned i = 0; i < t.getNumArgs(); i++) template_arg(t.getArgLoc(i));
                return;
            }
            case TypeLoc::PackExpansion:
                return type(tl.castAs<PackExpansionTypeLoc>().getPatternLoc());
            // Built-in types and plain auto end up here, so the type in "int x" contributes no
            // child.
            default:
                return;
        }
    }

    // Shared by fields, variables and non-type template parameters. The initializer, width or
    // default is left to the caller, which adds it afterwards. For "T a::b = 1" this gives T and
    // then a, and decl() then adds the 1.
    void declarator(const DeclaratorDecl* d) {
        // These are the outer lists of a member defined outside its class template, as in
        // "template <class T> int A<T>::n", where T is declared first and the qualifier later
        // refers to it.
        for (unsigned i = 0; i < d->getNumTemplateParameterLists(); i++)
            template_params(d->getTemplateParameterList(i));
        if (TypeSourceInfo* ti = d->getTypeSourceInfo()) type(ti->getTypeLoc());
        qualifier(d->getQualifierLoc());
    }

    // A function's parts in the order written: its template parameter
    // lists, its result type (after the parameters when it trails them),
    // its qualifier and name, its parameters, then a constructor's written
    // initializers in source order and the body.
    void function(const FunctionDecl* f) {
        for (unsigned i = 0; i < f->getNumTemplateParameterLists(); i++)
            template_params(f->getTemplateParameterList(i));
        if (TypeSourceInfo* ti = f->getTypeSourceInfo()) {
            // In "int (f)(int)" the function type is wrapped in parentheses; without the
            // unwrapping, getAs would find no function type and the parameters would not be
            // handled below.
            TypeLoc tl = ti->getTypeLoc().IgnoreParens();
            // This stays empty when the function is declared through a typedef, as in "typedef int
            // F(int); F g;". Then the written type is walked as a whole, giving a reference to F,
            // and the steps below that need a parameter list are skipped.
            FunctionTypeLoc ftl = tl.getAs<FunctionTypeLoc>();
            bool trailing = false;
            // Exactly one place emits the result. "R a::f(T x)" gives R, a, x, while "auto a::f(T
            // x) -> R" gives a, x, R. A conversion function takes neither path before the name,
            // because name_info() supplies its type.
            if (const auto* fp = f->getType()->getAs<FunctionProtoType>()) trailing = fp->hasTrailingReturn();
            if (ftl && !isa<CXXConversionDecl>(f) && !trailing)
                type(ftl.getReturnLoc());
            else if (!ftl)
                type(tl);
            qualifier(f->getQualifierLoc());
            // The type in a destructor's name is not a child, so "~A()" gives no reference to A
            // for the name.
            if (!isa<CXXDestructorDecl>(f)) name_info(f->getNameInfo());
            if (ftl) function_type(ftl, true);
            if (ftl && trailing) type(ftl.getReturnLoc());
        }
        // The test is on this very declaration, because getBody() also finds a body that belongs
        // to another redeclaration, and a prototype would then repeat the definition's statements.
        // A late-parsed template has only stored tokens so far, so it has no statements to give.
        if (f->doesThisDeclarationHaveABody() && !f->isLateTemplateParsed()) {
            if (const auto* ctor = dyn_cast<CXXConstructorDecl>(f)) {
                // The node lists initializers in the order they run, which follows the class. With
                // members a and b and "S() : b(1), a(2)", that is a, b; sorting by source order
                // gives b, 1, a, 2. Unwritten ones must be dropped before the sort, since source
                // order means something only for written ones.
                std::vector<const CXXCtorInitializer*> inits;
                for (const CXXCtorInitializer* i : ctor->inits())
                    if (i->isWritten()) inits.push_back(i);
                std::stable_sort(inits.begin(), inits.end(),
                                 [](const CXXCtorInitializer* a, const CXXCtorInitializer* b) {
                                     return a->getSourceOrder() < b->getSourceOrder();
                                 });
                for (const CXXCtorInitializer* i : inits) {
                    // A member is named by a reference; a base or a delegated constructor is named
                    // by a type and goes through the type walk. The value follows its name in both
                    // cases.
                    if (i->isAnyMemberInitializer())
                        add_ref(CXCursor_MemberRef, i->getAnyMember(), i->getMemberLocation());
                    else if (TypeSourceInfo* ti = i->getTypeSourceInfo())
                        type(ti->getTypeLoc());
                    // The cursor carries f and not parent_: when the walk began at a function
                    // template, parent_ is the template, while the statements belong to the
                    // function inside it. The body below is handled in the same way.
                    if (const Expr* e = i->getInit()) add(stmt_cursor(e, f, tu_));
                }
            }
            add(stmt_cursor(f->getBody(), f, tu_));
        }
    }

    void record(const CXXRecordDecl* r) {
        // Redeclarations of a class share the data of its definition. The test keeps "struct d;"
        // from listing the bases written at the definition, and keeps bases() from being called
        // where no definition exists.
        if (r->isCompleteDefinition())
            for (const CXXBaseSpecifier& b : r->bases()) add(base_cursor(&b, tu_));
        context(r);
    }

    // Needed for templates only: children() has looked at the attributes of the template node, but
    // the written ones belong to the declaration inside it.
    void attributes(const Decl* d) {
        for (const Attr* a : d->attrs())
            if (!a->isImplicit()) add(attr_cursor(a, d, tu_));
    }

    // A declaration's children; the statements found under it carry it as
    // their parent.
    void decl(const Decl* d) {
        parent_ = d;
        // The tests run from derived to base classes and the first match wins, so their order
        // matters. A partial specialization is also a specialization, a specialization is also a
        // C++ record, and that is also a tag; moving a base class up would hide the cases after
        // it.
        if (const auto* f = dyn_cast<FunctionDecl>(d)) return function(f);
        if (const auto* ft = dyn_cast<FunctionTemplateDecl>(d)) {
            template_params(ft->getTemplateParameters());
            attributes(ft->getTemplatedDecl());
            return function(ft->getTemplatedDecl());
        }
        if (const auto* ct = dyn_cast<ClassTemplateDecl>(d)) {
            template_params(ct->getTemplateParameters());
            attributes(ct->getTemplatedDecl());
            return record(ct->getTemplatedDecl());
        }
        if (const auto* ps = dyn_cast<ClassTemplatePartialSpecializationDecl>(d)) {
            // The parameters of the partial specialization itself come first, then the arguments
            // after its name. "template <class T> struct s<T*>" gives the declaration of T and
            // then a reference to T.
            template_params(ps->getTemplateParameters());
            if (const ASTTemplateArgumentListInfo* args = ps->getTemplateArgsAsWritten())
                for (const TemplateArgumentLoc& a : args->arguments()) template_arg(a);
            return record(ps);
        }
        if (const auto* ss = dyn_cast<ClassTemplateSpecializationDecl>(d)) {
            // The arguments as written, not the template's name.
            if (TypeSourceInfo* ti = ss->getTypeAsWritten())
                if (auto t = ti->getTypeLoc().getAs<TemplateSpecializationTypeLoc>())
                    for (unsigned i = 0; i < t.getNumArgs(); i++) template_arg(t.getArgLoc(i));
            return record(ss);
        }
        if (const auto* ta = dyn_cast<TypeAliasTemplateDecl>(d)) {
            template_params(ta->getTemplateParameters());
            // The alias is a child of its template, not merged into it as functions and classes
            // are. The aliased type appears one level down, when the alias itself is walked.
            return add_decl(ta->getTemplatedDecl());
        }
        if (const auto* td = dyn_cast<TypedefNameDecl>(d)) {
            if (TypeSourceInfo* ti = td->getTypeSourceInfo()) type(ti->getTypeLoc());
            return;
        }
        if (const auto* r = dyn_cast<CXXRecordDecl>(d)) return record(r);
        // C++ classes have been taken above, so this is reached by enums and, in C, by structs and
        // unions, which have no bases to list.
        if (const auto* t = dyn_cast<TagDecl>(d)) return context(t);
        if (const auto* ec = dyn_cast<EnumConstantDecl>(d)) return add_stmt(ec->getInitExpr());
        if (const auto* fd = dyn_cast<FieldDecl>(d)) {
            declarator(fd);
            if (fd->getBitWidth() != nullptr) return add_stmt(fd->getBitWidth());
            return add_stmt(fd->getInClassInitializer());
        }
        // There is no return here on purpose of order: a decomposition is also a variable, so
        // "auto [a, b] = p" gives a and b first and then falls through to the variable case for
        // the type and p.
        if (const auto* dd = dyn_cast<DecompositionDecl>(d)) {
            for (const BindingDecl* b : dd->bindings()) add_decl(b);
        }
        if (const auto* nt = dyn_cast<NonTypeTemplateParmDecl>(d)) {
            declarator(nt);
            // A default argument is written on one declaration and inherited by later ones.
            // Testing for this gives it as a child only where it is written; the type and template
            // template parameters below follow the same rule.
            if (nt->hasDefaultArgument() && !nt->defaultArgumentWasInherited())
                add_stmt(nt->getDefaultArgument());
            return;
        }
        if (const auto* v = dyn_cast<VarDecl>(d)) {
            declarator(v);
            return add_stmt(v->getInit());
        }
        if (const auto* tp = dyn_cast<TemplateTypeParmDecl>(d)) {
            if (tp->hasDefaultArgument() && !tp->defaultArgumentWasInherited())
                type(tp->getDefaultArgumentInfo()->getTypeLoc());
            return;
        }
        if (const auto* tt = dyn_cast<TemplateTemplateParmDecl>(d)) {
            template_params(tt->getTemplateParameters());
            if (tt->hasDefaultArgument() && !tt->defaultArgumentWasInherited())
                template_arg(tt->getDefaultArgument());
            return;
        }
        if (const auto* ns = dyn_cast<NamespaceDecl>(d)) return context(ns);
        if (const auto* ls = dyn_cast<LinkageSpecDecl>(d)) return context(ls);
        if (const auto* na = dyn_cast<NamespaceAliasDecl>(d)) {
            qualifier(na->getQualifierLoc());
            // For "namespace n = a::b;" the qualifier gives a and this line gives b. The last name
            // is not part of the qualifier, so both steps are needed.
            return add_ref(CXCursor_NamespaceRef, na->getAliasedNamespace(), na->getTargetNameLoc());
        }
        if (const auto* ud = dyn_cast<UsingDirectiveDecl>(d)) {
            qualifier(ud->getQualifierLoc());
            // The namespace as written may be an alias; asking for the plain nominated namespace
            // would look through it and refer to a name that does not stand at this location.
            return add_ref(CXCursor_NamespaceRef, ud->getNominatedNamespaceAsWritten(),
                           ud->getIdentLocation());
        }
        if (const auto* u = dyn_cast<UnresolvedUsingValueDecl>(d)) {
            qualifier(u->getQualifierLoc());
            return name_info(u->getNameInfo());
        }
        if (const auto* u = dyn_cast<UnresolvedUsingTypenameDecl>(d)) return qualifier(u->getQualifierLoc());
        if (const auto* u = dyn_cast<UsingDecl>(d)) {
            qualifier(u->getQualifierLoc());
            // One using declaration can bring in several overloads, so the reference leads to the
            // using declaration itself rather than to one chosen target.
            add_ref(CXCursor_OverloadedDeclRef, u, u->getLocation());
            return name_info(u->getNameInfo());
        }
        if (const auto* sa = dyn_cast<StaticAssertDecl>(d)) {
            add_stmt(sa->getAssertExpr());
            return add_stmt(sa->getMessage());
        }
        if (const auto* fr = dyn_cast<FriendDecl>(d)) {
            // A friend holds either a declaration or a type, never both. "friend void f();" gives
            // the function's declaration, while "friend class B;" holds a type and gives a
            // reference to B.
            if (const NamedDecl* fd = fr->getFriendDecl())
                add_decl(fd);
            else if (TypeSourceInfo* ti = fr->getFriendType())
                type(ti->getTypeLoc());
            return;
        }
    }

    // A name as written in an expression: its qualifier, the types in the
    // name, the declarations an unresolved name may mean (overload), and
    // its template arguments.
    template <class E>
    void written_name(const E* e, const DeclarationNameInfo& n, const OverloadExpr* overload = nullptr) {
        qualifier(e->getQualifierLoc());
        name_info(n);
        if (overload != nullptr) add(overload_cursor(overload, tu_));
        for (const TemplateArgumentLoc& a : e->template_arguments()) template_arg(a);
    }

    // Relies on the node's own child order and skips its null slots through add_stmt(). Types and
    // names are not among a node's children, so a statement that holds either needs its own case
    // in stmt().
    void children_of(const Stmt* s) {
        for (const Stmt* c : s->children()) add_stmt(c);
    }

    void stmt(const Stmt* s) {
        switch (s->getStmtClass()) {
            case Stmt::DeclStmtClass: {
                // All but the first declaration of the group are marked:
                // their extents start at their names.
                bool first = true;
                for (const Decl* d : cast<DeclStmt>(s)->decls()) {
                    add_decl(d, first);
                    first = false;
                }
                return;
            }
            case Stmt::IfStmtClass: {
                const auto* i = cast<IfStmt>(s);
                // For "if (T* p = f())" the variable and the condition that reads it are separate
                // parts, and both are given. The order of these five calls is the order the
                // visitor sees, and it is not the same as for a switch, where the init statement
                // precedes the variable.
                add_decl(i->getConditionVariable());
                add_stmt(i->getInit());
                add_stmt(i->getCond());
                add_stmt(i->getThen());
                return add_stmt(i->getElse());
            }
            case Stmt::ForStmtClass: {
                const auto* f = cast<ForStmt>(s);
                add_stmt(f->getInit());
                add_decl(f->getConditionVariable());
                add_stmt(f->getCond());
                add_stmt(f->getInc());
                return add_stmt(f->getBody());
            }
            case Stmt::WhileStmtClass: {
                const auto* w = cast<WhileStmt>(s);
                add_decl(w->getConditionVariable());
                add_stmt(w->getCond());
                return add_stmt(w->getBody());
            }
            case Stmt::SwitchStmtClass: {
                const auto* w = cast<SwitchStmt>(s);
                add_stmt(w->getInit());
                add_decl(w->getConditionVariable());
                add_stmt(w->getCond());
                return add_stmt(w->getBody());
            }
            case Stmt::GotoStmtClass: {
                const auto* g = cast<GotoStmt>(s);
                return add_ref(CXCursor_LabelRef, g->getLabel(), g->getLabelLoc());
            }
            case Stmt::AddrLabelExprClass: {
                const auto* a = cast<AddrLabelExpr>(s);
                return add_ref(CXCursor_LabelRef, a->getLabel(), a->getLabelLoc());
            }
            case Stmt::CXXCatchStmtClass: {
                const auto* c = cast<CXXCatchStmt>(s);
                // For "catch (...)" there is no variable, the declaration is null, and the handler
                // block is the only child.
                add_decl(c->getExceptionDecl());
                return add_stmt(c->getHandlerBlock());
            }
            case Stmt::CXXForRangeStmtClass: {
                const auto* f = cast<CXXForRangeStmt>(s);
                // The node's own children also include the range, begin and end variables and the
                // increment that the language defines the loop by. Naming the loop variable, the
                // range and the body picks out written parts only.
                add_decl(f->getLoopVariable());
                add_stmt(f->getRangeInit());
                return add_stmt(f->getBody());
            }
            case Stmt::CompoundLiteralExprClass: {
                const auto* c = cast<CompoundLiteralExpr>(s);
                if (TypeSourceInfo* ti = c->getTypeSourceInfo()) type(ti->getTypeLoc());
                return children_of(s);
            }
            case Stmt::InitListExprClass: {
                // The list as written, not the form the compiler filled in
                // (every member in order, designators resolved).
                const auto* i = cast<InitListExpr>(s);
                // For "int a[3] = {[2] = 5}" the filled-in form has three elements, while the
                // written one has a single designated initializer. A null result means that the
                // node at hand has no separate written form, and it is used as it is.
                if (const InitListExpr* syn = i->getSyntacticForm()) i = syn;
                return children_of(i);
            }
            case Stmt::DesignatedInitExprClass: {
                const auto* d = cast<DesignatedInitExpr>(s);
                // Designators are taken left to right and the value last: ".a[3].b = 1" gives a,
                // 3, b, 1, and "[1 ... 4] = x" gives 1, 4, x. In a template a field may still be
                // unresolved, and then it gets no reference.
                for (const DesignatedInitExpr::Designator& x : d->designators()) {
                    if (x.isFieldDesignator()) {
                        if (const FieldDecl* f = x.getField())
                            add_ref(CXCursor_MemberRef, f, x.getFieldLoc());
                    } else if (x.isArrayDesignator()) {
                        add_stmt(d->getArrayIndex(x));
                    } else {
                        add_stmt(d->getArrayRangeStart(x));
                        add_stmt(d->getArrayRangeEnd(x));
                    }
                }
                return add_stmt(d->getInit());
            }
            case Stmt::MemberExprClass: {
                const auto* m = cast<MemberExpr>(s);
                // Inside a method, a bare "x" means this->x. That base is not in the source, so it
                // is left out and only the name's parts are given.
                if (!m->isImplicitAccess()) {
                    const Expr* base = m->getBase();
                    // The unnamed members between an object and its member
                    // are not shown.
                    if (const auto* sub = dyn_cast<MemberExpr>(base))
                        if (const auto* f = dyn_cast_or_null<FieldDecl>(sub->getMemberDecl()))
                            if (f->isAnonymousStructOrUnion()) base = sub->getBase();
                    add_stmt(base);
                }
                return written_name(m, m->getMemberNameInfo());
            }
            case Stmt::DeclRefExprClass: {
                const auto* r = cast<DeclRefExpr>(s);
                return written_name(r, r->getNameInfo());
            }
            case Stmt::DependentScopeDeclRefExprClass: {
                const auto* r = cast<DependentScopeDeclRefExpr>(s);
                return written_name(r, r->getNameInfo());
            }
            case Stmt::UnresolvedLookupExprClass:
            case Stmt::UnresolvedMemberExprClass: {
                const auto* o = cast<OverloadExpr>(s);
                // For "p->f<T>(1)" with f unresolved, the member expression gives p, the overload
                // reference for f, and T. The call's own arguments belong to the call node, not to
                // this one.
                if (const auto* m = dyn_cast<UnresolvedMemberExpr>(s))
                    if (!m->isImplicitAccess()) add_stmt(m->getBase());
                return written_name(o, o->getNameInfo(), o);
            }
            case Stmt::CXXDependentScopeMemberExprClass: {
                const auto* m = cast<CXXDependentScopeMemberExpr>(s);
                if (!m->isImplicitAccess()) add_stmt(m->getBase());
                return written_name(m, m->getMemberNameInfo());
            }
            case Stmt::CXXOperatorCallExprClass: {
                const auto* c = cast<CXXOperatorCallExpr>(s);
                // The operator stands after its first operand.
                if (c->getNumArgs() > 0) add_stmt(c->getArg(0));
                add_stmt(c->getCallee());
                for (unsigned i = 1; i < c->getNumArgs(); i++) add_stmt(c->getArg(i));
                return;
            }
            case Stmt::OffsetOfExprClass: {
                const auto* o = cast<OffsetOfExpr>(s);
                if (TypeSourceInfo* ti = o->getTypeSourceInfo()) type(ti->getTypeLoc());
                // "offsetof(struct s, a[2].b)" gives the type, then a, 2, b. The range of a field
                // part may begin at its dot, so its end is used to place the reference on the
                // name.
                for (unsigned i = 0; i < o->getNumComponents(); i++) {
                    const OffsetOfNode& n = o->getComponent(i);
                    if (n.getKind() == OffsetOfNode::Array)
                        add_stmt(o->getIndexExpr(n.getArrayExprIndex()));
                    else if (n.getKind() == OffsetOfNode::Field)
                        add_ref(CXCursor_MemberRef, n.getField(), n.getSourceRange().getEnd());
                }
                return;
            }
            case Stmt::UnaryExprOrTypeTraitExprClass: {
                const auto* u = cast<UnaryExprOrTypeTraitExpr>(s);
                // The operand is either a type or an expression: "sizeof(T)" gives a reference to
                // T, and "sizeof x" gives x through the ordinary children.
                if (u->isArgumentType()) return type(u->getArgumentTypeInfo()->getTypeLoc());
                return children_of(s);
            }
            case Stmt::VAArgExprClass: {
                const auto* v = cast<VAArgExpr>(s);
                if (TypeSourceInfo* ti = v->getWrittenTypeInfo()) type(ti->getTypeLoc());
                return add_stmt(v->getSubExpr());
            }
            case Stmt::CXXNewExprClass: {
                const auto* n = cast<CXXNewExpr>(s);
                // "new (p) T[n](x)" gives p, T, n, x. The allocated type is the element type, so
                // the outer size n is not met while walking it and has to be added separately.
                for (unsigned i = 0; i < n->getNumPlacementArgs(); i++) add_stmt(n->getPlacementArg(i));
                if (TypeSourceInfo* ti = n->getAllocatedTypeSourceInfo()) type(ti->getTypeLoc());
                // Two levels of absence: the optional is empty when no array is made, and the
                // pointer in it can be null for "new int[]{1, 2}", where add_stmt() drops it.
                if (n->getArraySize()) add_stmt(*n->getArraySize());
                return add_stmt(n->getInitializer());
            }
            case Stmt::CXXTemporaryObjectExprClass:
            case Stmt::CXXUnresolvedConstructExprClass:
            case Stmt::CXXScalarValueInitExprClass: {
                // The three classes stand for "T(a, b)", "T(a)" with a dependent T, and "T()".
                // Each keeps the written type in its own accessor, so exactly one of the tests
                // sets ti; the arguments follow the type.
                TypeSourceInfo* ti = nullptr;
                if (const auto* t = dyn_cast<CXXTemporaryObjectExpr>(s)) ti = t->getTypeSourceInfo();
                if (const auto* t = dyn_cast<CXXUnresolvedConstructExpr>(s)) ti = t->getTypeSourceInfo();
                if (const auto* t = dyn_cast<CXXScalarValueInitExpr>(s)) ti = t->getTypeSourceInfo();
                if (ti != nullptr) type(ti->getTypeLoc());
                return children_of(s);
            }
            case Stmt::CXXTypeidExprClass: {
                const auto* t = cast<CXXTypeidExpr>(s);
                // With a type operand the node has no child statements, so the call after this
                // adds something only for "typeid(expression)".
                if (t->isTypeOperand()) type(t->getTypeOperandSourceInfo()->getTypeLoc());
                return children_of(s);
            }
            case Stmt::CXXPseudoDestructorExprClass: {
                const auto* p = cast<CXXPseudoDestructorExpr>(s);
                // "p->T::~T()" on a non-class type gives p, then T from the scope and T again from
                // the destroyed name, each at its own place.
                add_stmt(p->getBase());
                qualifier(p->getQualifierLoc());
                if (TypeSourceInfo* ti = p->getScopeTypeInfo()) type(ti->getTypeLoc());
                if (TypeSourceInfo* ti = p->getDestroyedTypeInfo()) type(ti->getTypeLoc());
                return;
            }
            case Stmt::SizeOfPackExprClass: {
                const auto* p = cast<SizeOfPackExpr>(s);
                const NamedDecl* pack = p->getPack();
                // Only packs of templates and of types give a reference here; any other pack
                // leaves the expression without children.
                if (isa<TemplateTemplateParmDecl>(pack))
                    add_ref(CXCursor_TemplateRef, pack, p->getPackLoc());
                else if (isa<TemplateTypeParmDecl>(pack))
                    add_ref(CXCursor_TypeRef, pack, p->getPackLoc());
                return;
            }
            case Stmt::TypeTraitExprClass:
                for (const TypeSourceInfo* ti : cast<TypeTraitExpr>(s)->getArgs()) type(ti->getTypeLoc());
                return;
            case Stmt::ArrayTypeTraitExprClass:
                type(cast<ArrayTypeTraitExpr>(s)->getQueriedTypeSourceInfo()->getTypeLoc());
                return;
            case Stmt::PseudoObjectExprClass:
                // As written, not the calls it stands for.
                return add_stmt(cast<PseudoObjectExpr>(s)->getSyntacticForm());
            case Stmt::LambdaExprClass: {
                const auto* l = cast<LambdaExpr>(s);
                // A captured this is not a variable and is skipped. For "[a, &b, c = f()]" this
                // loop gives references to a, b and c, and the next one adds the expressions for a
                // and c.
                for (const LambdaCapture& c : l->explicit_captures())
                    if (c.capturesVariable())
                        add_ref(CXCursor_VariableRef, c.getCapturedVar(), c.getLocation());
                // The copies the captures make.
                auto init = l->capture_init_begin();
                // Captures and their initializers are parallel lists that also include implicit
                // captures, so both iterators must advance together even for skipped entries. A
                // capture by reference makes no copy and adds nothing, and IgnoreImplicit() strips
                // the unwritten conversions around the source expression.
                for (auto c = l->capture_begin(); c != l->capture_end(); ++c, ++init)
                    if (l->isInitCapture(c) ||
                        (c->isExplicit() && c->capturesVariable() && c->getCaptureKind() == LCK_ByCopy))
                        add_stmt((*init)->IgnoreImplicit());
                // With a written parameter list the whole function type is walked, which yields
                // the parameters. With only a result type written, just that type is taken. With
                // neither, the call operator's type is not in the source and is left out.
                if (l->hasExplicitParameters()) {
                    if (TypeSourceInfo* ti = l->getCallOperator()->getTypeSourceInfo())
                        type(ti->getTypeLoc());
                } else if (l->hasExplicitResultType()) {
                    if (TypeSourceInfo* ti = l->getCallOperator()->getTypeSourceInfo())
                        if (auto f = ti->getTypeLoc().getAs<FunctionProtoTypeLoc>()) type(f.getReturnLoc());
                }
                return add_stmt(l->getBody());
            }
            default:
                break;
        }
        // A cast as written names its type first; every other node's
        // children are its operands in order.
        if (const auto* e = dyn_cast<ExplicitCastExpr>(s)) {
            if (TypeSourceInfo* ti = e->getTypeInfoAsWritten()) type(ti->getTypeLoc());
            return children_of(s);
        }
        children_of(s);
    }
};

} // namespace

void visit_children(CXCursor parent, std::vector<CXCursor>& out) {
    // Inside a statement the walk goes on in the statement's declaration.
    const Decl* d = static_cast<const Decl*>(parent.data[1]);
    if (holds(parent) != Holds::Stmt) d = nullptr;
    CursorVisitor(unit_of(parent), d, out).children(parent);
}

} // namespace cindex

using namespace cindex;

// The children are gathered first and then handed to the visitor, which
// may recurse into each; 1 when the visitor broke the walk off.
extern "C" unsigned clang_visitChildren(CXCursor parent, CXCursorVisitor visitor, CXClientData data) {
    std::vector<CXCursor> kids;
    visit_children(parent, kids);
    for (const CXCursor& k : kids) {
        switch (visitor(k, parent, data)) {
            case CXChildVisit_Break:
                return 1;
            case CXChildVisit_Continue:
                break;
            case CXChildVisit_Recurse:
                // A break deep in the tree has to end the whole walk, so the 1 is passed up
                // through every level. If the visitor breaks at C inside B, D is never offered and
                // the outermost call returns 1 too.
                if (clang_visitChildren(k, visitor, data)) return 1;
                break;
        }
    }
    return 0;
}
